// Annulation d'un import : retire exactement les fiches qu'il a créées, en une transaction, tant
// qu'aucune n'a été modifiée ni supprimée depuis (même `op_uuid` que juste après l'import).
import { horodatageIso } from '../core/horodatage';
import { echec, type Resultat } from '../core/resultat';
import { base } from './base';
import { refusTable } from './fiches';
import { ajouterJournal } from './journal';
import type { Fiche } from './metadonnees';
import { estTableModule } from './schema';
import { noterSuppressions } from './tombstones';

/** Fiche créée par un import, telle que l'import l'a écrite. */
export interface FicheCreee {
  id: string;
  op_uuid: string;
}

/**
 * Supprime les fiches créées par un import (pierres tombales et entrée SUPPRESSION_GROUPEE hors
 * formation, comme toute suppression). Refusée, sans rien changer, dès qu'une fiche a changé ou
 * disparu depuis l'import.
 */
export async function annulerImport(
  table: string,
  creees: readonly FicheCreee[],
  auteur: string,
  formation = false,
): Promise<Resultat<{ nb: number }>> {
  if (!estTableModule(table)) return refusTable(table);
  try {
    const db = base();
    const tableFiches = db.table<Fiche, string>(table);
    const ids = creees.map((c) => c.id);
    const touchees = await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const stockees = await tableFiches.bulkGet(ids);
      const changees = creees.filter((c, i) => stockees[i]?.op_uuid !== c.op_uuid).length;
      if (changees > 0) return changees;
      await tableFiches.bulkDelete(ids);
      if (!formation) {
        await noterSuppressions(table, ids, auteur, horodatageIso());
        await ajouterJournal(
          auteur,
          'SUPPRESSION_GROUPEE',
          table,
          `annulation_import nb=${ids.length}`,
        );
      }
      return 0;
    });
    if (touchees > 0) {
      return {
        ok: false,
        message: `Annulation impossible : ${touchees} fiche(s) de cet import ont été modifiées ou supprimées depuis. Rien n'a été retiré.`,
      };
    }
    return { ok: true, nb: ids.length };
  } catch (erreur) {
    return echec("Annulation de l'import non appliquée", erreur);
  }
}
