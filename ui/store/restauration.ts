// Restauration d'une sauvegarde déchiffrée et contrôlée : toutes les tables reçues et les
// paramètres en une seule transaction avec son entrée de journal. Un échec ne change rien.
import { MODULES } from '../core/catalogue';
import { texteErreur, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import { compteurAvancement, ecrireParTranches, type Progression } from './ecriture-tranches';
import { ajouterJournal } from './journal';
import { ecrireValeur } from './tables';

export interface TableRecue {
  table: string;
  fiches: ValeursFiche[];
}

export interface ContenuRestaurable {
  /** Les tables de module présentes dans la sauvegarde, dans l'ordre du catalogue. */
  tables: TableRecue[];
  /** Les paramètres de l'organisation, quand la sauvegarde en porte. */
  structure?: Record<string, unknown>;
}

/**
 * Vide et remplit chaque table reçue (fiches telles quelles), écrit les paramètres reçus et
 * journalise RESTAURATION_SAUVEGARDE. Rend le nombre de tables et de fiches restaurées.
 * Tout est préparé avant : aucune attente étrangère à IndexedDB dans la transaction.
 */
export async function restaurerSauvegarde(
  contenu: ContenuRestaurable,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<{ tables: number; lignes: number }>> {
  const lignes = contenu.tables.reduce((n, t) => n + t.fiches.length, 0);
  const avancer = compteurAvancement(lignes, progression);
  try {
    const db = base();
    const tables = MODULES.map((m) => db.table(m.table));
    await db.transaction('rw', [...tables, db.parametres, db.journal], async () => {
      for (const { table, fiches } of contenu.tables) {
        const cible = db.table<ValeursFiche, string>(table);
        await cible.clear();
        await ecrireParTranches(cible, fiches, avancer);
      }
      if (contenu.structure) await ecrireValeur('parametres', 'structure', contenu.structure);
      await ajouterJournal(
        auteur,
        'RESTAURATION_SAUVEGARDE',
        'base_locale',
        `tables=${contenu.tables.length};lignes=${lignes}`,
      );
    });
    return { ok: true, tables: contenu.tables.length, lignes };
  } catch (erreur) {
    return {
      ok: false,
      message: `Restauration non appliquée, aucune donnée n'a été modifiée : ${texteErreur(erreur)}`,
    };
  }
}
