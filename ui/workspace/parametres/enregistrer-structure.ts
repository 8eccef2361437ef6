// Enregistrement des paramètres de l'organisation avec son entrée MAJ_PARAMETRES, dans une
// seule transaction : jamais de paramètres écrits sans trace, ni de trace sans paramètres.
// Un nom d'entreprise vide est refusé : il titrerait le tableau de bord et chaque document.
import { echec, type Resultat } from '../../core/resultat';
import { base } from '../../store/base';
import { ajouterJournal } from '../../store/journal';
import { ecrireValeur } from '../../store/tables';
import { erreurStructure, type Structure } from '../../core/structure';

export async function enregistrerStructure(
  structure: Structure,
  identifiant: string,
): Promise<Resultat> {
  const erreur = erreurStructure(structure);
  if (erreur) return { ok: false, message: erreur };
  try {
    const db = base();
    await db.transaction('rw', db.parametres, db.journal, async () => {
      await ecrireValeur('parametres', 'structure', structure);
      await ajouterJournal(identifiant, 'MAJ_PARAMETRES', 'structure', structure.nomOrganisme);
    });
    return { ok: true };
  } catch (erreur) {
    return echec('Enregistrement des paramètres impossible', erreur);
  }
}
