// Écritures métier des écrans : chacune tient en une transaction sur la table du module, `journal`
// et `meta`, si bien qu'un échec à n'importe quelle étape ne change rien.
import { appliquerCalcules, moduleParTable } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import { echec, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { nouvelUuid } from '../core/uuid';
import { base } from './base';
import { ajouterJournal } from './journal';
import type { Fiche } from './metadonnees';
import { leverTombstone, noterSuppressions } from './tombstones';

/** Texte d'un identifiant fourni, ou un UUID neuf quand il manque ou est vide. */
function identifiantOuNeuf(valeur: unknown): string {
  const texte = valeur === undefined || valeur === null ? '' : String(valeur);
  return texte === '' ? nouvelUuid() : texte;
}

/**
 * Crée ou met à jour une fiche. Les valeurs peuvent porter `id` et `op_uuid` ; une écriture rejouée
 * (même `op_uuid` que la fiche stockée) rend la fiche stockée sans rien écrire. Version, dates et
 * `est_formation` sont posées ici ; les champs calculés du module sont recalculés. Hors formation,
 * la pierre tombale de la fiche est levée et une entrée CREATION ou MODIFICATION est chaînée.
 */
export async function enregistrerFiche(
  table: string,
  valeurs: ValeursFiche,
  auteur: string,
  formation = false,
): Promise<Resultat<{ fiche: Fiche }>> {
  try {
    const db = base();
    const tableFiches = db.table<Fiche, string>(table);
    const module = moduleParTable(table);
    const fiche = await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const maintenant = horodatageIso();
      const id = identifiantOuNeuf(valeurs.id);
      const opUuid = identifiantOuNeuf(valeurs.op_uuid);
      const stockee = await tableFiches.get(id);
      if (stockee && stockee.op_uuid === opUuid) return stockee;

      const fusion: Fiche = {
        ...stockee,
        ...valeurs,
        id,
        op_uuid: opUuid,
        version_enregistrement: (stockee?.version_enregistrement ?? 0) + 1,
        cree_le: stockee?.cree_le ?? maintenant,
        modifie_le: maintenant,
        est_exemple:
          valeurs.est_exemple !== undefined
            ? valeurs.est_exemple === true
            : (stockee?.est_exemple ?? false),
        est_formation: formation,
      };
      const nouvelle = module ? appliquerCalcules(module, fusion) : fusion;
      await tableFiches.put(nouvelle);
      if (!formation) {
        await leverTombstone(table, id);
        const action = stockee ? 'MODIFICATION' : 'CREATION';
        await ajouterJournal(
          auteur,
          action,
          `${table}:${id}`,
          `version=${nouvelle.version_enregistrement}`,
        );
      }
      return nouvelle;
    });
    return { ok: true, fiche };
  } catch (erreur) {
    return echec('Enregistrement non appliqué', erreur);
  }
}

/**
 * Supprime des fiches d'une table : chaque id reçoit sa pierre tombale (même s'il n'avait pas de
 * fiche) et une entrée SUPPRESSION_GROUPEE est chaînée. Rend le nombre d'ids donnés.
 */
export async function supprimerFiches(
  table: string,
  ids: readonly string[],
  auteur: string,
): Promise<Resultat<{ nb: number }>> {
  if (ids.length === 0) return { ok: true, nb: 0 };
  try {
    const db = base();
    const tableFiches = db.table(table);
    await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const maintenant = horodatageIso();
      await tableFiches.bulkDelete([...ids]);
      await noterSuppressions(table, ids, auteur, maintenant);
      await ajouterJournal(auteur, 'SUPPRESSION_GROUPEE', table, `nb=${ids.length}`);
    });
    return { ok: true, nb: ids.length };
  } catch (erreur) {
    return echec('Suppression non appliquée', erreur);
  }
}
