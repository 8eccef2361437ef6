// Fiches d'exemple des cinq modules : identifiants fixes (ex-<module>-<n>), donc génération
// idempotente ; l'effacement ne touche que les fiches dont est_exemple vaut exactement vrai.
// Chaque écriture est une étape à part : relancer après un échec termine le travail.
import { MODULES, appliquerCalcules } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import { echec, type Resultat } from '../core/resultat';
import { base } from './base';
import { ajouterJournal } from './journal';
import type { Fiche } from './metadonnees';

/** Écrit les exemples absents et rend leur nombre ; journalise GENERATION_EXEMPLES même pour 0. */
export async function genererExemples(identifiant: string): Promise<Resultat<{ nb: number }>> {
  try {
    const db = base();
    const instant = horodatageIso();
    let nb = 0;
    for (const module of MODULES) {
      const table = db.table<Fiche, string>(module.table);
      for (const [index, exemple] of module.exemples.entries()) {
        const id = `ex-${module.id}-${index + 1}`;
        if ((await table.get(id)) !== undefined) continue;
        await table.put({
          ...appliquerCalcules(module, { ...exemple }),
          id,
          op_uuid: `op-${id}`,
          version_enregistrement: 1,
          cree_le: instant,
          modifie_le: instant,
          est_exemple: true,
          est_formation: false,
        });
        nb += 1;
      }
    }
    await ajouterJournal(identifiant, 'GENERATION_EXEMPLES', 'tous_modules', `nb=${nb}`);
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Génération des exemples interrompue', erreur);
  }
}

/** Supprime les fiches d'exemple (sans pierre tombale) et rend leur nombre ; journalise EFFACEMENT_EXEMPLES. */
export async function effacerExemples(identifiant: string): Promise<Resultat<{ nb: number }>> {
  try {
    const db = base();
    let nb = 0;
    for (const module of MODULES) {
      const table = db.table<Fiche, string>(module.table);
      const ids = (await table.toArray()).filter((f) => f.est_exemple === true).map((f) => f.id);
      await table.bulkDelete(ids);
      nb += ids.length;
    }
    await ajouterJournal(identifiant, 'EFFACEMENT_EXEMPLES', 'tous_modules', `nb=${nb}`);
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Effacement des exemples interrompu', erreur);
  }
}
