// Pierres tombales : les suppressions mémorisées pour la synchronisation, au plus une par
// couple (table, id), dans l'ordre où chaque couple est entré dans la liste, 2000 au plus.
import { echec, type Resultat } from '../core/resultat';
import { base, enEcriture } from './base';
import { ajouterJournal } from './journal';
import { estTableModule } from './schema';
import { ecrireValeur, lireValeur } from './tables';

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export const CLE_TOMBSTONES = 'tombstones_sync';
export const MAX_TOMBSTONES = 2000;

const clePaire = (t: { table: string; id: string }) => `${t.table}|${t.id}`;

/** Pierre tombale reçue de l'extérieur, réduite à ses quatre champs ; undefined si inutilisable. */
function pierreValide(valeur: unknown): Tombstone | undefined {
  if (typeof valeur !== 'object' || valeur === null) return undefined;
  const { table, id, deleted_at, deleted_by } = valeur as Record<string, unknown>;
  if (typeof table !== 'string' || typeof id !== 'string' || id === '') return undefined;
  return { table, id, deleted_at: String(deleted_at ?? ''), deleted_by: String(deleted_by ?? '') };
}

/**
 * Place des pierres dans une liste : un couple déjà présent garde sa place et prend la nouvelle
 * pierre, un couple nouveau va en fin ; seules les 2000 dernières restent.
 */
export function placerTombstones(
  liste: readonly Tombstone[],
  ajouts: readonly Tombstone[],
): Tombstone[] {
  const parCouple = new Map<string, Tombstone>();
  for (const t of liste) parCouple.set(clePaire(t), t);
  for (const t of ajouts) parCouple.set(clePaire(t), t);
  return [...parCouple.values()].slice(-MAX_TOMBSTONES);
}

/** Éléments utilisables d'une liste reçue ou stockée ; autre chose qu'une liste se lit vide. */
function pierresValides(liste: unknown): Tombstone[] {
  if (!Array.isArray(liste)) return [];
  return liste.map(pierreValide).filter((t): t is Tombstone => t !== undefined);
}

/**
 * Liste stockée ; une entrée absente ou qui n'est pas une liste se lit comme une liste vide, et un
 * élément abîmé (null, nombre…) est écarté : il ne doit pas bloquer les écritures suivantes.
 */
export async function lireTombstones(): Promise<Tombstone[]> {
  return pierresValides(await lireValeur('meta', CLE_TOMBSTONES));
}

/**
 * Fusionne des pierres (reçues d'un paquet ou d'un instantané) dans la liste stockée et rend la
 * liste obtenue. Les éléments sans table ou sans id sont ignorés, et autre chose qu'une liste ne
 * fusionne rien. Rejette en cas d'échec.
 */
export function fusionnerTombstones(liste: unknown): Promise<Tombstone[]> {
  const db = base();
  return db.transaction('rw', db.meta, async () => {
    const ajouts = pierresValides(liste);
    if (ajouts.length === 0) return lireTombstones();
    const fusion = placerTombstones(await lireTombstones(), ajouts);
    await ecrireValeur('meta', CLE_TOMBSTONES, fusion);
    return fusion;
  });
}

/**
 * Note la suppression de ces ids (dans la transaction de l'appelant quand elle couvre `meta`).
 * Une valeur stockée qui n'est pas une liste est remplacée par une vraie liste.
 */
export function noterSuppressions(
  table: string,
  ids: readonly string[],
  auteur: string,
  instant: string,
): Promise<void> {
  return enEcriture([base().meta], async () => {
    const ajouts = ids.map((id) => ({ table, id, deleted_at: instant, deleted_by: auteur }));
    await ecrireValeur('meta', CLE_TOMBSTONES, placerTombstones(await lireTombstones(), ajouts));
  });
}

/**
 * Retire les pierres de ces couples, s'il y en a : réenregistrer une fiche annule sa suppression.
 * La liste n'est réécrite que si elle a changé ; une valeur qui n'est pas une liste reste intacte.
 */
export function leverTombstones(table: string, ids: Iterable<string>): Promise<void> {
  return enEcriture([base().meta], async () => {
    const valeur = await lireValeur('meta', CLE_TOMBSTONES);
    if (!Array.isArray(valeur)) return;
    const cles = new Set<string>();
    for (const id of ids) cles.add(clePaire({ table, id }));
    const valides = pierresValides(valeur);
    const restantes = valides.filter((t) => !cles.has(clePaire(t)));
    if (restantes.length !== valides.length) await ecrireValeur('meta', CLE_TOMBSTONES, restantes);
  });
}

/**
 * Cœur de appliquerTombstones, qui rejette en cas d'échec : dans la transaction de l'appelant
 * quand elle couvre les tables de module, `meta` et `journal` (import d'un paquet en un bloc).
 */
export async function supprimerSelonTombstones(liste: unknown, auteur: string): Promise<number> {
  if (!Array.isArray(liste) || liste.length === 0) return 0;
  const db = base();
  let nb = 0;
  for (const pierre of pierresValides(liste)) {
    if (!estTableModule(pierre.table)) continue;
    const table = db.table(pierre.table);
    if ((await table.get(pierre.id)) === undefined) continue;
    await table.delete(pierre.id);
    nb += 1;
  }
  await fusionnerTombstones(liste);
  if (nb > 0) await ajouterJournal(auteur, 'SYNC_TOMBSTONES', 'sync_locale', `nb=${nb}`);
  return nb;
}

/**
 * Applique les pierres d'un paquet de synchronisation reçu : supprime les fiches visées des tables
 * du catalogue, fusionne toute la liste, journalise SYNC_TOMBSTONES si au moins une fiche est partie.
 * Étapes successives, pas une transaction unique.
 */
export async function appliquerTombstones(
  liste: unknown,
  auteur: string,
): Promise<Resultat<{ nb: number }>> {
  try {
    return { ok: true, nb: await supprimerSelonTombstones(liste, auteur) };
  } catch (erreur) {
    return echec('Application des suppressions reçues impossible', erreur);
  }
}
