// Base IndexedDB de l'installation, ouverte au premier usage avec les tables du schéma courant.
import Dexie, { type Table } from 'dexie';
import { intergicielCacheTables } from './cache-tables';
import type { EntreeJournal } from './journal';
import { intergicielChangements } from './changements';
import { NOM_BASE, VERSION_SCHEMA, schemaBase } from './schema';

/** Entrée clé/valeur des tables `meta` et `parametres`. */
export interface EntreeCleValeur {
  cle: string;
  valeur: unknown;
}

export type BaseTolvex = Dexie & {
  journal: Table<EntreeJournal, string>;
  meta: Table<EntreeCleValeur, string>;
  parametres: Table<EntreeCleValeur, string>;
};

let instance: BaseTolvex | undefined;

/** La base unique de la page ; Dexie l'ouvre à la première requête. */
export function base(): BaseTolvex {
  if (!instance) {
    const db = new Dexie(NOM_BASE) as BaseTolvex;
    db.version(VERSION_SCHEMA).stores(schemaBase());
    db.use(intergicielChangements);
    db.use(intergicielCacheTables);
    instance = db;
  }
  return instance;
}

/**
 * Exécute `travail` dans la transaction en écriture en cours quand elle couvre déjà ces tables,
 * sinon dans une transaction à lui : une sous-transaction Dexie coûte à chaque enregistrement.
 */
export function enEcriture<T>(tables: readonly Table[], travail: () => Promise<T>): Promise<T> {
  const courante = Dexie.currentTransaction;
  if (courante?.mode === 'readwrite' && tables.every((t) => courante.storeNames.includes(t.name)))
    return travail();
  return base().transaction('rw', tables, travail);
}
