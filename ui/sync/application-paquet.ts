// Application d'un paquet de synchronisation reçu et contrôlé : pierres tombales d'abord, puis
// ajouts et remplacements de chaque table, le tout en une seule transaction. Un échec ne change rien.
import { MODULES } from '../core/catalogue';
import { texteErreur, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { conflitSuppressionDistante, type EntreeConflit } from './conflits';
import { fusionnerTable } from './fusion';
import { base } from '../store/base';
import {
  compteurAvancement,
  ecrireParTranches,
  type Progression,
} from '../store/ecriture-tranches';
import type { TableRecue } from '../store/restauration';
import { lireTombstones, supprimerSelonTombstones, type Tombstone } from '../store/tombstones';

export interface BilanPaquet {
  ajoutes: number;
  remplaces: number;
  supprimes: number;
  conflits: EntreeConflit[];
}

/**
 * Applique les pierres reçues (suppressions, fusion de la liste, SYNC_TOMBSTONES), puis fusionne
 * chaque table reçue avec la table locale lue après ces suppressions : ajouts puis remplacements
 * écrits tels quels, conflits rendus à l'appelant (dont les suppressions qui effaceraient une
 * modification plus récente, dans un sens ou dans l'autre).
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
      const { nb, contestees } = await supprimerSelonTombstones(tombstones, auteur);
      const resultat: BilanPaquet = {
        ajoutes: 0,
        remplaces: 0,
        supprimes: nb,
        conflits: contestees.map((c) =>
          conflitSuppressionDistante(c.pierre.table, c.fiche, c.pierre),
        ),
      };
      const pierres = new Map<string, Map<string, Tombstone>>();
      for (const p of await lireTombstones()) {
        const parId = pierres.get(p.table) ?? new Map<string, Tombstone>();
        pierres.set(p.table, parId.set(p.id, p));
      }
      for (const { table, fiches } of tables) {
        const cible = db.table<ValeursFiche, string>(table);
        const fusion = fusionnerTable(await cible.toArray(), fiches, table, pierres.get(table));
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
