// Snapshot publié au serveur Wi-Fi : identité, paramètres, comptes (empreintes comprises, le
// serveur vérifie les connexions), invitations, tables des modules sans la formation, tombstones.
// Après une première publication complète, seul ce qui a changé part (changement partiel).
import { MODULES } from '../core/catalogue';
import { IDENTITE } from '../core/identite';
import type { ValeursFiche } from '../core/types';
import { compterEnCache, copiePosee, lireFichesEnCache } from '../store/cache-tables';
import type { ChangementsMagasin } from '../store/changements';
import { horsFormation } from '../store/compter-fiches';
import { estTableModule } from '../store/schema';
import { lireTable, lireValeur, table } from '../store/tables';
import { CLE_TOMBSTONES, lireTombstones, type Tombstone } from '../store/tombstones';
import { lireComptes, TABLE_COMPTES, type Compte } from '../access/compte';
import { CLE_INVITATIONS, echeanceMs, type Invitation } from '../access/equipe/invitations';
import { fusionnerStructure, type Structure } from '../core/structure';

export interface Snapshot {
  app_nom: string;
  app_version: string;
  identifiant_paquet: string;
  structure: Structure;
  comptes: Compte[];
  invitations: Invitation[];
  tables: Record<string, ValeursFiche[]>;
  tombstones: Tombstone[];
}

/** Changements d'une table : fiches ajoutées ou remplacées, ids retirés, nombre de fiches après. */
export interface ChangementTable {
  poser?: ValeursFiche[];
  retirer?: string[];
  nombre?: number;
}

/** Ce qui a changé depuis la publication précédente ; une partie absente n'a pas changé. */
export interface Delta {
  structure?: Structure;
  comptes?: Compte[];
  invitations?: Invitation[];
  tombstones?: Tombstone[];
  tables?: Record<string, ChangementTable>;
}

/** Valeurs en mémoire quand le magasin n'en a pas encore. */
export interface ReplisSnapshot {
  structure: Structure;
  invitations: readonly Invitation[];
}

// Au-delà (import, paquet de synchronisation), la publication complète coûte moins.
export const FICHES_DELTA_MAX = 1000;

async function lireStructure(replis: ReplisSnapshot): Promise<Structure> {
  const stockee = await lireValeur('parametres', 'structure');
  return stockee === undefined ? replis.structure : fusionnerStructure(stockee);
}

async function lireInvitations(replis: ReplisSnapshot): Promise<Invitation[]> {
  const stockees = await lireValeur('meta', CLE_INVITATIONS);
  const invitations = Array.isArray(stockees)
    ? (stockees as Invitation[])
    : [...replis.invitations];
  return invitations.map((i) =>
    typeof i.expire_le_ms === 'number' ? i : { ...i, expire_le_ms: echeanceMs(i) },
  );
}

export async function construireSnapshot(replis: ReplisSnapshot): Promise<Snapshot> {
  const structure = await lireStructure(replis);
  const invitations = await lireInvitations(replis);
  const tables: Record<string, ValeursFiche[]> = {};
  for (const module of MODULES)
    tables[module.table] = (await lireTable(module.table)).filter(horsFormation);
  return {
    app_nom: IDENTITE.nom,
    app_version: IDENTITE.version,
    identifiant_paquet: IDENTITE.identifiantPaquet,
    structure,
    comptes: await lireComptes(),
    invitations,
    tables,
    tombstones: await lireTombstones(),
  };
}

const TABLES_PUBLIEES = new Set<string>([TABLE_COMPTES, 'meta', 'parametres']);

/**
 * Changement partiel décrivant `changements` ; undefined quand seule une publication complète
 * convient (table changée sans ses clés, trop de fiches).
 */
export async function construireDelta(
  changements: ChangementsMagasin,
  replis: ReplisSnapshot,
): Promise<Delta | undefined> {
  for (const t of changements.entieres) if (estTableModule(t) || TABLES_PUBLIEES.has(t)) return;
  let fiches = 0;
  for (const [t, cles] of changements.cles) if (estTableModule(t)) fiches += cles.size;
  if (fiches > FICHES_DELTA_MAX) return;

  const delta: Delta = {};
  const meta = changements.cles.get('meta');
  if (changements.cles.get('parametres')?.has('structure'))
    delta.structure = await lireStructure(replis);
  if (changements.cles.has(TABLE_COMPTES)) delta.comptes = await lireComptes();
  if (meta?.has(CLE_INVITATIONS)) delta.invitations = await lireInvitations(replis);
  if (meta?.has(CLE_TOMBSTONES)) delta.tombstones = await lireTombstones();
  for (const module of MODULES) {
    const ids = [...(changements.cles.get(module.table) ?? [])];
    if (ids.length === 0) continue;
    // La copie mémoire, exacte une fois les écritures validées, évite un aller-retour au magasin.
    await copiePosee(module.table);
    const lues = lireFichesEnCache(module.table, ids) ?? (await table(module.table).bulkGet(ids));
    const poser: ValeursFiche[] = [];
    const retirer: string[] = [];
    ids.forEach((id, i) => {
      const fiche = lues[i];
      if (fiche && horsFormation(fiche)) poser.push(fiche);
      else retirer.push(id);
    });
    const nombre = compterEnCache(module.table, horsFormation);
    delta.tables ??= {};
    delta.tables[module.table] = {
      ...(poser.length > 0 ? { poser } : {}),
      ...(retirer.length > 0 ? { retirer } : {}),
      ...(nombre === undefined ? {} : { nombre }),
    };
  }
  return delta;
}
