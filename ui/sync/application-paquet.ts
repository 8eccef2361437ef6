// Application d'un paquet de synchronisation reçu et contrôlé : pierres tombales d'abord, puis
// ajouts et remplacements de chaque table, le tout en une seule transaction. Un échec ne change rien.
import { MODULES } from '../core/catalogue';
import { texteErreur, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import type { EntreeConflit } from './conflits';
import { fusionnerTable } from './fusion';
import { base } from '../store/base';
import {
  compteurAvancement,
  ecrireParTranches,
  type Progression,
} from '../store/ecriture-tranches';
import type { TableRecue } from '../store/restauration';
import { supprimerSelonTombstones } from '../store/tombstones';

export interface BilanPaquet {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: EntreeConflit[];
}

/**
 * Applique les pierres reçues (suppressions, fusion de la liste, SYNC_TOMBSTONES), puis fusionne
 * chaque table reçue avec la table locale lue après ces suppressions : ajouts puis remplacements
 * écrits tels quels, conflits rendus à l'appelant.
 */
export async function appliquerPaquet(
  tombstones: readonly unknown[],
  tables: readonly TableRecue[],
  auteur: string,
  progression?: Progression,
): Promise<Resultat<BilanPaquet>> {
  const avancer = compteurAvancement(
    tables.reduce((n, t) => n + t.fiches.length, 0),
    progression,
  );
  try {
    const db = base();
    const modules = MODULES.map((m) => db.table(m.table));
    const bilan = await db.transaction('rw', [...modules, db.meta, db.journal], async () => {
      const resultat: BilanPaquet = {
        ajoutes: 0,
        remplaces: 0,
        supprimes: await supprimerSelonTombstones(tombstones, auteur),
        conflits: [],
      };
      for (const { table, fiches } of tables) {
        const cible = db.table<ValeursFiche, string>(table);
        const fusion = fusionnerTable(await cible.toArray(), fiches, table);
        const aEcrire = [...fusion.ajouts, ...fusion.remplacements];
        avancer(fiches.length - aEcrire.length);
        await ecrireParTranches(cible, aEcrire, avancer);
        resultat.ajoutes += fusion.ajouts.length;
        resultat.remplaces += fusion.remplacements.length;
        resultat.conflits.push(...fusion.conflits);
      }
      return resultat;
    });
    return { ok: true, ...bilan };
  } catch (erreur) {
    return {
      ok: false,
      message: `Synchronisation non appliquée, aucune donnée n'a été modifiée : ${texteErreur(erreur)}`,
    };
  }
}
