// Pierres tombales : les suppressions mémorisées pour la synchronisation, au plus une par
// couple (table, id), dans l'ordre où chaque couple est entré dans la liste. Les pierres dont cet
// appareil a besoin (ses suppressions, celles reçues qu'il a appliquées) restent un an quoi qu'il
// arrive ; les autres, simplement relayées, sont limitées aux 2000 dernières : un flot de pierres
// étrangères ne peut plus chasser une vraie suppression.
import { echec, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { base, enEcriture } from './base';
import { ajouterJournal } from './journal';
import { lireVersion } from './metadonnees';
import { estTableModule } from './schema';
import { ecrireValeur, lireValeur } from './tables';

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
  /** Version de la fiche supprimée ; absente des pierres écrites avant qu'elle soit notée. */
  version_enregistrement?: number;
  /** Pierre dont cet appareil a besoin : gardée un an, jamais chassée par des pierres reçues. */
  conservee?: true;
}

export const CLE_TOMBSTONES = 'tombstones_sync';
/** Pierres simplement relayées (reçues sans rien supprimer ici) gardées au plus. */
export const MAX_TOMBSTONES = 2000;
export const DUREE_CONSERVATION_MS = 365 * 24 * 3600 * 1000;

const clePaire = (t: { table: string; id: string }) => `${t.table}|${t.id}`;

function versionPierre(valeur: unknown): number | undefined {
  return Number.isSafeInteger(valeur) && (valeur as number) >= 0 ? (valeur as number) : undefined;
}

/**
 * Pierre lue d'une liste, réduite à ses champs ; undefined si inutilisable. Le drapeau de
 * conservation n'est cru que dans la liste stockée ici, jamais dans une liste reçue.
 */
function pierreValide(valeur: unknown, stockee: boolean): Tombstone | undefined {
  if (typeof valeur !== 'object' || valeur === null) return undefined;
  const v = valeur as Record<string, unknown>;
  const { table, id } = v;
  if (typeof table !== 'string' || typeof id !== 'string' || id === '') return undefined;
  const pierre: Tombstone = {
    table,
    id,
    deleted_at: String(v.deleted_at ?? ''),
    deleted_by: String(v.deleted_by ?? ''),
  };
  const version = versionPierre(v.version_enregistrement);
  if (version !== undefined) pierre.version_enregistrement = version;
  if (stockee && v.conservee === true) pierre.conservee = true;
  return pierre;
}

/** Pierre telle qu'elle voyage dans un paquet : sans le drapeau propre à cet appareil. */
export function pierreExportee({ conservee: _, ...pierre }: Tombstone): Tombstone {
  return pierre;
}

/**
 * Vrai quand la fiche a changé après la version (ou, pour une pierre sans version, après l'instant)
 * que la pierre a supprimée : la supprimer perdrait cette modification.
 */
export function modifieeApresSuppression(fiche: ValeursFiche, pierre: Tombstone): boolean {
  if (pierre.version_enregistrement !== undefined)
    return lireVersion(fiche.version_enregistrement) > pierre.version_enregistrement;
  return Date.parse(String(fiche.modifie_le ?? '')) > Date.parse(pierre.deleted_at);
}

function estConservee(t: Tombstone, limiteMs: number): boolean {
  return t.conservee === true && Date.parse(t.deleted_at) >= limiteMs;
}

/**
 * Place des pierres dans une liste : un couple déjà présent garde sa place et prend la nouvelle
 * pierre (sans perdre son drapeau de conservation ni sa plus haute version), un couple nouveau va
 * en fin. Restent les pierres conservées de moins d'un an et les 2000 dernières des autres.
 */
export function placerTombstones(
  liste: readonly Tombstone[],
  ajouts: readonly Tombstone[],
  maintenantMs: number = Date.now(),
): Tombstone[] {
  const parCouple = new Map<string, Tombstone>();
  for (const t of liste) parCouple.set(clePaire(t), t);
  for (const t of ajouts) {
    const ancienne = parCouple.get(clePaire(t));
    const nouvelle = { ...t };
    const version = Math.max(
      ancienne?.version_enregistrement ?? -1,
      t.version_enregistrement ?? -1,
    );
    if (version >= 0) nouvelle.version_enregistrement = version;
    if (ancienne?.conservee) nouvelle.conservee = true;
    parCouple.set(clePaire(t), nouvelle);
  }
  const limite = maintenantMs - DUREE_CONSERVATION_MS;
  const toutes = [...parCouple.values()];
  const relayees = new Set(toutes.filter((t) => !estConservee(t, limite)).slice(-MAX_TOMBSTONES));
  return toutes.filter((t) => relayees.has(t) || estConservee(t, limite));
}

/** Éléments utilisables d'une liste ; autre chose qu'une liste se lit vide. */
function pierresValides(liste: unknown, stockee = false): Tombstone[] {
  if (!Array.isArray(liste)) return [];
  const pierres: Tombstone[] = [];
  for (const element of liste) {
    const pierre = pierreValide(element, stockee);
    if (pierre) pierres.push(pierre);
  }
  return pierres;
}

/**
 * Liste stockée ; une entrée absente ou qui n'est pas une liste se lit comme une liste vide, et un
 * élément abîmé (null, nombre…) est écarté : il ne doit pas bloquer les écritures suivantes.
 */
export async function lireTombstones(): Promise<Tombstone[]> {
  return pierresValides(await lireValeur('meta', CLE_TOMBSTONES), true);
}

/**
 * Fusionne des pierres (reçues d'un paquet ou d'un instantané) dans la liste stockée et rend la
 * liste obtenue. Les éléments sans table ou sans id sont ignorés, et autre chose qu'une liste ne
 * fusionne rien. Rejette en cas d'échec.
 */
export function fusionnerTombstones(liste: unknown): Promise<Tombstone[]> {
  return enEcriture([base().meta], async () => await placerDansListe(pierresValides(liste)));
}

async function placerDansListe(ajouts: readonly Tombstone[]): Promise<Tombstone[]> {
  if (ajouts.length === 0) return lireTombstones();
  const fusion = placerTombstones(await lireTombstones(), ajouts);
  await ecrireValeur('meta', CLE_TOMBSTONES, fusion);
  return fusion;
}

/**
 * Note la suppression de ces ids par cet appareil (dans la transaction de l'appelant quand elle
 * couvre `meta`), avec la version supprimée quand elle est connue. Une valeur stockée qui n'est pas
 * une liste est remplacée par une vraie liste.
 */
export function noterSuppressions(
  table: string,
  ids: readonly string[],
  auteur: string,
  instant: string,
  versions: ReadonlyMap<string, number> = new Map(),
): Promise<void> {
  return enEcriture([base().meta], async () => {
    const ajouts = ids.map((id) => {
      const pierre: Tombstone = { table, id, deleted_at: instant, deleted_by: auteur };
      const version = versions.get(id);
      if (version !== undefined) pierre.version_enregistrement = version;
      pierre.conservee = true;
      return pierre;
    });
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
    const valides = pierresValides(valeur, true);
    const restantes = valides.filter((t) => !cles.has(clePaire(t)));
    if (restantes.length !== valides.length) await ecrireValeur('meta', CLE_TOMBSTONES, restantes);
  });
}

/** Pierre reçue qui viserait une fiche modifiée ici depuis : ni appliquée, ni fusionnée. */
export interface SuppressionContestee {
  pierre: Tombstone;
  fiche: ValeursFiche;
}

/**
 * Cœur de appliquerTombstones, qui rejette en cas d'échec : dans la transaction de l'appelant
 * quand elle couvre les tables de module, `meta` et `journal` (import d'un paquet en un bloc).
 * Une pierre qui viserait une fiche modifiée après la version supprimée n'efface rien : elle est
 * rendue comme contestée (conflit à arbitrer) et n'entre pas dans la liste.
 */
export async function supprimerSelonTombstones(
  liste: unknown,
  auteur: string,
): Promise<{ nb: number; contestees: SuppressionContestee[] }> {
  const pierres = pierresValides(liste);
  if (pierres.length === 0) return { nb: 0, contestees: [] };
  const db = base();
  const parTable = new Map<string, Tombstone[]>();
  for (const p of pierres) {
    if (estTableModule(p.table)) parTable.set(p.table, [...(parTable.get(p.table) ?? []), p]);
  }
  const appliquees = new Set<Tombstone>();
  const contestees: SuppressionContestee[] = [];
  for (const [nom, visees] of parTable) {
    const table = db.table<ValeursFiche, string>(nom);
    const fiches = await table.bulkGet(visees.map((p) => p.id));
    const aSupprimer: string[] = [];
    visees.forEach((pierre, i) => {
      const fiche = fiches[i];
      if (fiche === undefined) return;
      if (modifieeApresSuppression(fiche, pierre)) contestees.push({ pierre, fiche });
      else {
        aSupprimer.push(pierre.id);
        appliquees.add(pierre);
      }
    });
    await table.bulkDelete(aSupprimer);
  }
  const ecartees = new Set(contestees.map((c) => c.pierre));
  await placerDansListe(
    pierres
      .filter((p) => !ecartees.has(p))
      .map((p) => (appliquees.has(p) ? { ...p, conservee: true as const } : p)),
  );
  const nb = appliquees.size;
  if (nb > 0) await ajouterJournal(auteur, 'SYNC_TOMBSTONES', 'sync_locale', `nb=${nb}`);
  return { nb, contestees };
}

/**
 * Applique les pierres d'un paquet de synchronisation reçu : supprime les fiches visées des tables
 * du catalogue (sauf celles modifiées depuis), fusionne la liste, journalise SYNC_TOMBSTONES si au
 * moins une fiche est partie. Rend aussi les suppressions contestées.
 */
export async function appliquerTombstones(
  liste: unknown,
  auteur: string,
): Promise<Resultat<{ nb: number; contestees: SuppressionContestee[] }>> {
  try {
    return { ok: true, ...(await supprimerSelonTombstones(liste, auteur)) };
  } catch (erreur) {
    return echec('Application des suppressions reçues impossible', erreur);
  }
}
