// Fiches d'autres modules qui désignent, par un champ référence, les fiches qu'on va supprimer.
// Petit compte propre au dialogue de suppression (un compte par module des liens existe peut-être
// ailleurs : les deux se rejoindront).
import { MODULES } from '../../../core/catalogue';
import { lireTable } from '../../../store/tables';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { cleAffichage } from '../cleAffichage';

/** Nombre de fiches liées, tous modules confondus, aux fiches données. */
export async function compterFichesLiees(
  module: DefinitionModule,
  supprimees: readonly ValeursFiche[],
  lireTable: (table: string) => Promise<readonly ValeursFiche[]>,
): Promise<number> {
  const codes = new Set(supprimees.map(cleAffichage).filter((c) => c !== ''));
  if (codes.size === 0) return 0;
  let nb = 0;
  for (const autre of MODULES) {
    const champs = autre.champs.filter(
      (c) => c.type === 'reference' && c.reference === module.table,
    );
    if (champs.length === 0) continue;
    for (const fiche of await lireTable(autre.table))
      if (champs.some((c) => codes.has(String(fiche[c.cle] ?? '').trim()))) nb += 1;
  }
  return nb;
}

/** Lecture des autres tables : celles reçues du principal, ou le magasin local dans ce mode. */
export function lecteurTables(
  tablesPrincipal: Readonly<Record<string, readonly ValeursFiche[]>> | undefined,
  modeFormation: boolean,
): (table: string) => Promise<readonly ValeursFiche[]> {
  if (tablesPrincipal && !modeFormation)
    return (table) => Promise.resolve(tablesPrincipal[table] ?? []);
  return async (table) =>
    (await lireTable(table)).filter((f) => (f.est_formation === true) === modeFormation);
}
