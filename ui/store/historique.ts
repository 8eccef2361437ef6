// Historique d'une fiche tiré du journal : ses écritures dans l'ordre, et l'état de ses champs
// après l'une d'elles (pour la rétablir).
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import type { EntreeJournal } from './journal';

const ACTIONS_FICHE = new Set([
  'CREATION',
  'MODIFICATION',
  'CONFLIT_RESOLU_LOCAL',
  'CONFLIT_RESOLU_DISTANT',
]);

/** Écritures de la fiche qui portent leurs modifications, la plus ancienne d'abord. */
export async function lireHistoriqueFiche(table: string, id: string): Promise<EntreeJournal[]> {
  const entrees = await base().journal.where('cible').equals(`${table}:${id}`).toArray();
  return entrees
    .filter((e) => ACTIONS_FICHE.has(e.action) && e.modifications !== undefined)
    .sort((a, b) => a.ordre - b.ordre);
}

/**
 * Champs de la fiche tels qu'ils étaient juste après `historique[rang]` : en partant de la fiche
 * actuelle, chaque écriture plus récente est défaite (valeur d'avant, vide quand il n'y en avait pas).
 */
export function champsApres(
  actuelle: ValeursFiche,
  historique: readonly EntreeJournal[],
  rang: number,
): ValeursFiche {
  const etat: ValeursFiche = { ...actuelle };
  for (let i = historique.length - 1; i > rang; i--) {
    for (const [cle, { avant }] of Object.entries(historique[i]!.modifications ?? {}))
      etat[cle] = avant ?? '';
  }
  return etat;
}
