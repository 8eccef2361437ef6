// Écriture d'un grand nombre de fiches par tranches, dans la transaction de l'appelant :
// entre deux tranches, l'avancement est signalé (la page peut se redessiner) sans attente étrangère.
import type { Table } from 'dexie';
import type { ValeursFiche } from '../core/types';

export const TAILLE_TRANCHE = 2000;

/** Avancement d'une longue écriture : fiches traitées sur le total. */
export type Progression = (faites: number, total: number) => void;

/** Compteur d'avancement partagé par toutes les tables d'une même opération. */
export function compteurAvancement(total: number, progression?: Progression) {
  let faites = 0;
  return (n: number) => {
    faites += n;
    progression?.(faites, total);
  };
}

export async function ecrireParTranches(
  table: Table<ValeursFiche, string>,
  fiches: readonly ValeursFiche[],
  avancer: (n: number) => void,
): Promise<void> {
  for (let debut = 0; debut < fiches.length; debut += TAILLE_TRANCHE) {
    const tranche = fiches.slice(debut, debut + TAILLE_TRANCHE);
    await table.bulkPut(tranche);
    avancer(tranche.length);
  }
}
