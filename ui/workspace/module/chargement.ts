// Chargement des fiches d'un module et des tables désignées par ses champs référence : depuis le
// magasin local (formation comprise), ou depuis les tables reçues du principal sur un collaborateur.
import type { DefinitionModule, ValeursFiche } from '../../core/types';
import { marqueTable } from '../../store/cache-tables';
import { lireTable } from '../../store/tables';
import { trierSelonCles } from './liste/tri';

export type TablesRecues = Readonly<Record<string, readonly ValeursFiche[]>>;

export interface DonneesModule {
  fiches: readonly ValeursFiche[];
  /** Fiches de chaque table désignée, par nom de table. */
  references: Record<string, readonly ValeursFiche[]>;
}

function plusRecentesDabord(fiches: readonly ValeursFiche[]): ValeursFiche[] {
  const cles = fiches.map((f) => String(f.modifie_le ?? ''));
  return trierSelonCles(fiches, cles, (x, y) => (x < y ? 1 : x > y ? -1 : 0));
}

function tablesReferencees(module: DefinitionModule): string[] {
  return [...new Set(module.champs.flatMap((c) => (c.type === 'reference' ? [c.reference] : [])))];
}

/** Tables reçues du principal : les fiches de formation n'y sont jamais montrées. */
export function donneesRecues(module: DefinitionModule, tables: TablesRecues): DonneesModule {
  const lire = (table: string) =>
    plusRecentesDabord((tables[table] ?? []).filter((f) => f.est_formation !== true));
  const references: Record<string, readonly ValeursFiche[]> = {};
  for (const table of tablesReferencees(module)) references[table] = lire(table);
  return { fiches: lire(module.table), references };
}

// Dernier tri par table et mode, tant que la copie mémoire de la table n'a pas changé : rouvrir un
// module ne refiltre ni ne retrie ses 20 000 fiches, et retrouve le même tableau (ce que la liste
// en a tiré, voir memoListe.ts, reste donc valable).
const derniersTris = new Map<string, { marque: number; fiches: readonly ValeursFiche[] }>();

const cleTri = (table: string, modeFormation: boolean) => `${table}|${modeFormation}`;

function trieeConnue(table: string, modeFormation: boolean): readonly ValeursFiche[] | undefined {
  const connu = derniersTris.get(cleTri(table, modeFormation));
  return connu && connu.marque === marqueTable(table) ? connu.fiches : undefined;
}

async function lireTriee(table: string, modeFormation: boolean): Promise<readonly ValeursFiche[]> {
  const connue = trieeConnue(table, modeFormation);
  if (connue) return connue;
  const fiches = plusRecentesDabord(
    (await lireTable(table)).filter((f) => (f.est_formation === true) === modeFormation),
  );
  const marque = marqueTable(table);
  if (marque !== undefined) derniersTris.set(cleTri(table, modeFormation), { marque, fiches });
  return fiches;
}

/**
 * Les mêmes données sans attendre, quand chaque table lue est inchangée depuis la dernière lecture :
 * rouvrir un module montre ses lignes dès la première image. Sinon undefined.
 */
export function donneesLocalesConnues(
  module: DefinitionModule,
  modeFormation: boolean,
): DonneesModule | undefined {
  const references: Record<string, readonly ValeursFiche[]> = {};
  for (const table of tablesReferencees(module)) {
    const fiches = trieeConnue(table, modeFormation);
    if (!fiches) return undefined;
    references[table] = fiches;
  }
  const fiches = trieeConnue(module.table, modeFormation);
  return fiches && { fiches, references };
}

export function memesDonnees(a: DonneesModule, b: DonneesModule): boolean {
  const tables = Object.keys(a.references);
  return (
    a.fiches === b.fiches &&
    tables.length === Object.keys(b.references).length &&
    tables.every((t) => a.references[t] === b.references[t])
  );
}

/** Magasin local : seules les fiches dont `est_formation` vaut le mode de formation (absent = réel). */
export async function donneesLocales(
  module: DefinitionModule,
  modeFormation: boolean,
): Promise<DonneesModule> {
  const lire = (table: string) => lireTriee(table, modeFormation);
  const references: Record<string, readonly ValeursFiche[]> = {};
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
