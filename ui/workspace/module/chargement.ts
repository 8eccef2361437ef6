// Chargement des fiches d'un module et des tables désignées par ses champs référence : depuis le
// magasin local (formation comprise), ou depuis les tables reçues du principal sur un collaborateur.
import type { DefinitionModule, ValeursFiche } from '../../core/types';
import { marqueTable } from '../../store/cache-tables';
import { lireTable } from '../../store/tables';

export type TablesRecues = Readonly<Record<string, readonly ValeursFiche[]>>;

export interface DonneesModule {
  fiches: ValeursFiche[];
  /** Fiches de chaque table désignée, par nom de table. */
  references: Record<string, ValeursFiche[]>;
}

function plusRecentesDabord(fiches: ValeursFiche[]): ValeursFiche[] {
  return fiches.sort((a, b) => {
    const x = String(a.modifie_le ?? '');
    const y = String(b.modifie_le ?? '');
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

function tablesReferencees(module: DefinitionModule): string[] {
  return [...new Set(module.champs.flatMap((c) => (c.type === 'reference' ? [c.reference] : [])))];
}

/** Tables reçues du principal : les fiches de formation n'y sont jamais montrées. */
export function donneesRecues(module: DefinitionModule, tables: TablesRecues): DonneesModule {
  const lire = (table: string) =>
    plusRecentesDabord((tables[table] ?? []).filter((f) => f.est_formation !== true));
  const references: Record<string, ValeursFiche[]> = {};
  for (const table of tablesReferencees(module)) references[table] = lire(table);
  return { fiches: lire(module.table), references };
}

// Dernier tri par table et mode, tant que la copie mémoire de la table n'a pas changé : rouvrir un
// module ne refiltre ni ne retrie ses 20 000 fiches.
const derniersTris = new Map<string, { marque: number; fiches: ValeursFiche[] }>();

async function lireTriee(table: string, modeFormation: boolean): Promise<ValeursFiche[]> {
  const cle = `${table}|${modeFormation}`;
  const connu = derniersTris.get(cle);
  if (connu && connu.marque === marqueTable(table)) return connu.fiches.slice();
  const fiches = plusRecentesDabord(
    (await lireTable(table)).filter((f) => (f.est_formation === true) === modeFormation),
  );
  const marque = marqueTable(table);
  if (marque !== undefined) derniersTris.set(cle, { marque, fiches: fiches.slice() });
  return fiches;
}

/** Magasin local : seules les fiches dont `est_formation` vaut le mode de formation (absent = réel). */
export async function donneesLocales(
  module: DefinitionModule,
  modeFormation: boolean,
): Promise<DonneesModule> {
  const lire = (table: string) => lireTriee(table, modeFormation);
  const references: Record<string, ValeursFiche[]> = {};
  for (const table of tablesReferencees(module)) {
    try {
      references[table] = await lire(table);
    } catch {
      // Une table illisible laisse seulement son sélecteur vide.
      references[table] = [];
    }
  }
  return { fiches: await lire(module.table), references };
}
