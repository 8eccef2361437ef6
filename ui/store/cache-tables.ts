// Copie mémoire des tables de modules : chaque table est lue une fois, puis tenue exacte par les
// écritures du magasin lui-même. Un intergiciel Dexie voit passer toute écriture (put, add, delete,
// clear) sur une table de module et ne l'applique à la copie qu'une fois sa transaction validée :
// une transaction qui échoue laisse la copie intacte. Le magasin reste la vérité ; ce qu'on ne sait
// pas rejouer exactement (écriture partielle, suppression par intervalle) fait relire la table.
import Dexie, { type DBCore, type DBCoreMutateRequest, type Middleware } from 'dexie';
import type { ValeursFiche } from '../core/types';
import { estTableModule, TABLES_MODULES } from './schema';

interface EtatTable {
  /** Fiches dans l'ordre des clés primaires (celui de IndexedDB) ; undefined tant que non lue. */
  ordre: ValeursFiche[] | undefined;
  /** Croît à chaque écriture demandée : une lecture commencée avant n'est pas installée. */
  version: number;
  lecture: Promise<ValeursFiche[]> | undefined;
  /**
   * Écritures dont la transaction n'a pas encore été vue se terminer. Dexie tient sa promesse de
   * transaction au même événement « complete » que nous, avant nous : le code qui l'attend peut
   * relire avant que la copie soit à jour. Tant qu'il en reste, on lit le magasin.
   */
  enAttente: number;
  /** Attentes de copiePosee, libérées quand plus aucune écriture n'est en attente. */
  attentes: (() => void)[];
  /** Nombres déjà comptés sur `ordre`, par filtre, tenus à jour écriture par écriture. */
  nombres: Map<(fiche: ValeursFiche) => boolean, number>;
}

type Changement =
  | { type: 'poser'; fiches: ValeursFiche[] }
  | { type: 'retirer'; ids: string[] }
  | { type: 'vider' }
  | { type: 'relire' };

// Au-delà, reconstruire et trier coûte moins que des insertions une à une.
const SEUIL_RECONSTRUCTION = 64;

const etats = new Map<string, EtatTable>();

function etat(table: string): EtatTable {
  let e = etats.get(table);
  if (!e) {
    e = {
      ordre: undefined,
      version: 0,
      lecture: undefined,
      enAttente: 0,
      attentes: [],
      nombres: new Map(),
    };
    etats.set(table, e);
  }
  return e;
}

export function estTableEnCache(table: string): boolean {
  return estTableModule(table);
}

/** Position de l'id dans l'ordre des clés, ou position où l'insérer (complément à un, négatif). */
function chercher(ordre: readonly ValeursFiche[], id: string): number {
  let bas = 0;
  let haut = ordre.length - 1;
  while (bas <= haut) {
    const milieu = (bas + haut) >>> 1;
    const cle = ordre[milieu]!.id as string;
    if (cle < id) bas = milieu + 1;
    else if (cle > id) haut = milieu - 1;
    else return milieu;
  }
  return ~bas;
}

function reconstruire(ordre: readonly ValeursFiche[], changement: Changement): ValeursFiche[] {
  const parId = new Map(ordre.map((f) => [f.id as string, f]));
  if (changement.type === 'poser') for (const f of changement.fiches) parId.set(f.id as string, f);
  if (changement.type === 'retirer') for (const id of changement.ids) parId.delete(id);
  return [...parId.values()].sort((a, b) => (a.id! < b.id! ? -1 : a.id! > b.id! ? 1 : 0));
}

/** Remplace toute la copie : les nombres comptés sur l'ancienne ne valent plus. */
function remplacer(e: EtatTable, ordre: ValeursFiche[] | undefined): void {
  e.ordre = ordre;
  e.nombres.clear();
}

/** Une fiche remplacée (avant) par une autre (apres) : chaque nombre tenu suit sans recompter. */
function ajusterNombres(e: EtatTable, avant?: ValeursFiche, apres?: ValeursFiche): void {
  for (const [garder, n] of e.nombres)
    e.nombres.set(garder, n - (avant && garder(avant) ? 1 : 0) + (apres && garder(apres) ? 1 : 0));
}

function appliquer(table: string, changement: Changement): void {
  const e = etat(table);
  if (changement.type === 'relire' || changement.type === 'vider') {
    remplacer(e, changement.type === 'vider' ? [] : undefined);
    return;
  }
  const ordre = e.ordre;
  if (!ordre) return;
  const n = changement.type === 'poser' ? changement.fiches.length : changement.ids.length;
  if (n > SEUIL_RECONSTRUCTION) {
    remplacer(e, reconstruire(ordre, changement));
    return;
  }
  if (changement.type === 'poser') {
    for (const fiche of changement.fiches) {
      const i = chercher(ordre, fiche.id as string);
      ajusterNombres(e, i >= 0 ? ordre[i] : undefined, fiche);
      if (i >= 0) ordre[i] = fiche;
      else ordre.splice(~i, 0, fiche);
    }
  } else {
    for (const id of changement.ids) {
      const i = chercher(ordre, id);
      if (i < 0) continue;
      ajusterNombres(e, ordre[i]);
      ordre.splice(i, 1);
    }
  }
}

// Les fiches gardées sont figées : un écran qui modifierait un objet reçu fausserait la copie.
function figer(fiches: readonly ValeursFiche[]): ValeursFiche[] {
  return fiches.map((f) => Object.freeze(f));
}

/** Ce que l'écriture changera, une fois validée ; la copie de ce qui part en base, pas l'objet
 * de l'appelant, qu'il reste libre de modifier. */
function changementDemande(req: DBCoreMutateRequest): Changement {
  switch (req.type) {
    case 'add':
    case 'put':
      if (req.type === 'put' && req.updates) return { type: 'relire' };
      return { type: 'poser', fiches: figer(structuredClone(req.values as ValeursFiche[])) };
    case 'delete':
      return { type: 'retirer', ids: req.keys.map(String) };
    case 'deleteRange':
      // Type 3 : intervalle sans borne, c'est-à-dire clear().
      return req.range.type === 3 ? { type: 'vider' } : { type: 'relire' };
  }
}

/** Une écriture en attente de moins : à zéro, ceux qui attendaient la copie reprennent. */
function terminer(e: EtatTable): void {
  e.enAttente -= 1;
  if (e.enAttente === 0) for (const reprendre of e.attentes.splice(0)) reprendre();
}

function apresValidation(trans: unknown, action: () => void, echec: () => void): void {
  const idb = trans as Partial<IDBTransaction>;
  if (typeof idb.addEventListener === 'function') {
    idb.addEventListener('complete', action);
    idb.addEventListener('abort', echec);
  } else {
    // Transaction d'un type inconnu : on ne sait pas quand elle valide, la table sera relue.
    action();
  }
}

/** Intergiciel à poser sur la base (db.use) : tient la copie au rythme des validations. */
export const intergicielCacheTables: Middleware<DBCore> = {
  stack: 'dbcore',
  name: 'tolvex-cache-tables',
  create: (bas) => ({
    ...bas,
    table: (nom) => {
      const tableBasse = bas.table(nom);
      if (!estTableModule(nom)) return tableBasse;
      return {
        ...tableBasse,
        mutate: async (req) => {
          const e = etat(nom);
          e.version += 1;
          e.enAttente += 1;
          const changement = changementDemande(req);
          let reponse: Awaited<ReturnType<typeof tableBasse.mutate>>;
          try {
            reponse = await tableBasse.mutate(req);
          } catch (erreur) {
            terminer(e);
            throw erreur;
          }
          // Une partie des opérations a échoué sans faire échouer la transaction : relire.
          const effectif: Changement = reponse.numFailures > 0 ? { type: 'relire' } : changement;
          apresValidation(
            req.trans,
            () => {
              e.version += 1;
              appliquer(nom, effectif);
              terminer(e);
            },
            () => terminer(e),
          );
          return reponse;
        },
      };
    },
  }),
};

/**
 * Toute la table de module, depuis la copie mémoire (lue au premier appel). Dans une transaction
 * en cours, la copie ne voit pas encore ses écritures : on lit alors le magasin.
 */
export async function lireTableEnCache(
  table: string,
  lireMagasin: () => Promise<ValeursFiche[]>,
): Promise<ValeursFiche[]> {
  const e = etat(table);
  if (Dexie.currentTransaction || e.enAttente > 0) return lireMagasin();
  if (e.ordre) return e.ordre.slice();
  e.lecture ??= (async () => {
    try {
      for (;;) {
        const version = e.version;
        const fiches = figer(await lireMagasin());
        if (e.version === version) {
          remplacer(e, fiches);
          return fiches;
        }
        // Une écriture est passée pendant la lecture : on relit pour ne rien installer de périmé.
      }
    } finally {
      e.lecture = undefined;
    }
  })();
  return (await e.lecture).slice();
}

/**
 * Marque de l'état de la copie d'une table : tant qu'elle ne change pas, ce qu'on a dérivé de la
 * table (filtre, tri) reste juste. undefined quand la copie n'est pas chargée.
 */
export function marqueTable(table: string): number | undefined {
  const e = etat(table);
  return e.ordre && !Dexie.currentTransaction ? e.version : undefined;
}

/**
 * Résolue quand les écritures demandées sur la table sont posées sur la copie (ou abandonnées) :
 * le code qui reprend après une transaction passe avant la copie, qui suit le même événement.
 * Dans une transaction, tout de suite (ses écritures ne seront posées qu'après elle).
 */
export function copiePosee(table: string): Promise<void> {
  const e = etat(table);
  if (e.enAttente === 0 || Dexie.currentTransaction) return Promise.resolve();
  return new Promise((reprendre) => e.attentes.push(reprendre));
}

/** La copie quand elle est chargée et que toute écriture demandée y est posée. */
function copieAJour(table: string): { e: EtatTable; ordre: ValeursFiche[] } | undefined {
  const e = etat(table);
  return e.ordre && e.enAttente === 0 && !Dexie.currentTransaction
    ? { e, ordre: e.ordre }
    : undefined;
}

/**
 * Nombre de fiches de la copie mémoire qui passent `garder` (une fonction stable : son nombre est
 * ensuite tenu écriture par écriture, sans reparcourir la table) ; undefined quand la copie n'est
 * pas chargée ou qu'une écriture n'y est pas encore posée.
 */
export function compterEnCache(
  table: string,
  garder: (fiche: ValeursFiche) => boolean,
): number | undefined {
  const copie = copieAJour(table);
  if (!copie) return undefined;
  let n = copie.e.nombres.get(garder);
  if (n === undefined) {
    n = 0;
    for (const fiche of copie.ordre) if (garder(fiche)) n += 1;
    copie.e.nombres.set(garder, n);
  }
  return n;
}

/**
 * Fiches de ces ids lues dans la copie mémoire (undefined pour un id absent), sans passer par le
 * magasin ; undefined quand la copie n'est pas chargée ou qu'une écriture n'y est pas encore posée.
 */
export function lireFichesEnCache(
  table: string,
  ids: readonly string[],
): (ValeursFiche | undefined)[] | undefined {
  const copie = copieAJour(table);
  if (!copie) return undefined;
  return ids.map((id) => {
    const i = chercher(copie.ordre, id);
    return i >= 0 ? copie.ordre[i] : undefined;
  });
}

/**
 * Point d'accroche des écritures faites hors de Dexie ou en dehors de l'intergiciel (ou d'un
 * doute) : la table nommée, ou toutes, sera relue du magasin à la prochaine lecture.
 */
export function rafraichirCache(table?: string): void {
  for (const nom of table === undefined ? TABLES_MODULES : [table]) {
    const e = etat(nom);
    e.version += 1;
    remplacer(e, undefined);
  }
}
