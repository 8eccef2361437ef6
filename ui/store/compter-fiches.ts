// Nombre de fiches par module, fiches de formation exclues (les exemples comptent).
import { MODULES } from '../core/catalogue';
import type { ValeursFiche } from '../core/types';
import { compterEnCache, copiePosee } from './cache-tables';
import { table } from './tables';

export type CompteursModules = Readonly<Record<string, number>>;

/**
 * Fiche comptée (et publiée aux collaborateurs) : toute fiche hors formation. Une seule fonction
 * partout : la copie mémoire tient ainsi un seul nombre par table, mis à jour à chaque écriture.
 */
export const horsFormation = (fiche: ValeursFiche) => fiche.est_formation !== true;

/**
 * Principal : le nombre tenu par la copie mémoire quand elle est chargée (rien à reparcourir après
 * chaque écriture de l'équipe), sinon un parcours de la table sans la charger.
 */
export async function compterFichesMagasin(): Promise<CompteursModules> {
  const compteurs: Record<string, number> = {};
  for (const module of MODULES) {
    await copiePosee(module.table);
    compteurs[module.id] =
      compterEnCache(module.table, horsFormation) ??
      (await table(module.table).filter(horsFormation).count());
  }
  return compteurs;
}

export function totalFiches(compteurs: CompteursModules): number {
  return Object.values(compteurs).reduce((somme, n) => somme + n, 0);
}

/** Collaborateur : compte les tables du principal tenues en mémoire. */
export function compterFichesTables(
  tables: Readonly<Record<string, readonly { est_formation?: unknown }[]>>,
): CompteursModules {
  const compteurs: Record<string, number> = {};
  for (const module of MODULES)
    compteurs[module.id] = (tables[module.table] ?? []).filter(
      (f) => f.est_formation !== true,
    ).length;
  return compteurs;
}
