// Nombre de fiches par module, fiches de formation exclues (les exemples comptent).
import { MODULES } from '../core/catalogue';
import { table } from './tables';

export type CompteursModules = Readonly<Record<string, number>>;

/** Principal : parcourt chaque table de module du magasin sans la charger en mémoire. */
export async function compterFichesMagasin(): Promise<CompteursModules> {
  const compteurs: Record<string, number> = {};
  for (const module of MODULES) {
    compteurs[module.id] = await table(module.table)
      .filter((fiche) => fiche.est_formation !== true)
      .count();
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
