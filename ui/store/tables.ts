// Accès direct aux tables pour les parties qui posent elles-mêmes leurs métadonnées (comptes,
// paramètres, formation, exemples, restauration, import de synchronisation, conflits).
// Ces écritures contournent enregistrerFiche : ni version, ni pierre tombale, ni journal.
import type { Table } from 'dexie';
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import { estTableEnCache, lireTableEnCache } from './cache-tables';

type TableCleValeur = 'meta' | 'parametres';

/** Table de ce nom ; rejette si elle n'existe pas dans le schéma. */
export function table<T = ValeursFiche>(nom: string): Table<T, string> {
  return base().table<T, string>(nom);
}

/** Toute la table, en mémoire ; une table de module vient de sa copie mémoire (cache-tables.ts). */
export function lireTable<T = ValeursFiche>(nom: string): Promise<T[]> {
  if (estTableEnCache(nom)) {
    return lireTableEnCache(nom, () => table(nom).toArray()) as Promise<T[]>;
  }
  return table<T>(nom).toArray();
}

export function lireEnregistrement<T = ValeursFiche>(
  nom: string,
  cle: string,
): Promise<T | undefined> {
  return table<T>(nom).get(cle);
}

/** Insère ou remplace un enregistrement (sa clé primaire est dans l'objet). */
export async function ecrireEnregistrement<T = ValeursFiche>(
  nom: string,
  valeur: T,
): Promise<void> {
  await table<T>(nom).put(valeur);
}

export async function ecrireEnregistrements<T = ValeursFiche>(
  nom: string,
  valeurs: readonly T[],
): Promise<void> {
  await table<T>(nom).bulkPut(valeurs as T[]);
}

/** Valeur d'une entrée de `meta` ou `parametres`, undefined quand elle manque. */
export async function lireValeur(nom: TableCleValeur, cle: string): Promise<unknown> {
  return (await base()[nom].get(cle))?.valeur;
}

export async function ecrireValeur(
  nom: TableCleValeur,
  cle: string,
  valeur: unknown,
): Promise<void> {
  await base()[nom].put({ cle, valeur });
}
