// Aides des essais de sauvegarde et de synchronisation : fiches d'essai, photographie complète
// de la base (pour prouver qu'un échec n'a rien changé), panne d'écriture injectée.
import { base } from '../store/base';

export function fiche(id: string, version: number, valeurs: Record<string, unknown> = {}) {
  return {
    id,
    op_uuid: `op-${id}-${version}`,
    version_enregistrement: version,
    cree_le: '2026-01-01T08:00:00.000Z',
    modifie_le: `2026-01-0${Math.min(version, 9)}T08:00:00.000Z`,
    est_exemple: false,
    est_formation: false,
    ...valeurs,
  };
}

/** Contenu de toutes les tables, clés primaires comprises, dans l'ordre des clés. */
export async function photographierBase(): Promise<Record<string, unknown[]>> {
  const photo: Record<string, unknown[]> = {};
  for (const t of base().tables) photo[t.name] = await t.toArray();
  return photo;
}

/**
 * Fait échouer l'écriture de la n-ième fiche créée dans cette table, le temps d'un appel :
 * la panne tombe au milieu de l'opération, après d'autres écritures.
 */
export async function avecPanneApres<T>(
  nomTable: string,
  ecrituresReussies: number,
  action: () => Promise<T>,
): Promise<T> {
  let n = 0;
  const panne = () => {
    n += 1;
    if (n > ecrituresReussies) throw new Error('disque plein');
  };
  const crochet = base().table(nomTable).hook('creating');
  crochet.subscribe(panne);
  try {
    return await action();
  } finally {
    crochet.unsubscribe(panne);
  }
}
