// Schéma du magasin de fiches, dérivé du catalogue : une table par module en plus des tables fixes.
import { IDENTITE } from '../core/identite';
import { MODULES } from '../core/catalogue';
import type { DefinitionModule } from '../core/types';

/** Nom de la base : « tolvex_ » et l'identifiant de paquet, tout caractère non alphanumérique en « _ ». */
export const NOM_BASE = `tolvex_${IDENTITE.identifiantPaquet.replace(/[^A-Za-z0-9]/g, '_')}`;

export const VERSION_SCHEMA = 1;

/**
 * Tables des modules du catalogue : les seules que les écritures métier (enregistrement,
 * suppression, pierres tombales reçues) ont le droit de toucher.
 */
export const TABLES_MODULES: readonly string[] = MODULES.map((m) => m.table);

const ENSEMBLE_TABLES_MODULES = new Set(TABLES_MODULES);

/** Vrai pour le nom d'une table de module ; faux pour `comptes`, `journal`, `meta`… */
export function estTableModule(nom: unknown): nom is string {
  return typeof nom === 'string' && ENSEMBLE_TABLES_MODULES.has(nom);
}

/** Clé primaire puis index d'une table de module, sans vide ni doublon (première occurrence gardée). */
export function indexesModule(module: DefinitionModule): string[] {
  const cles = ['id', 'cree_le', 'est_exemple', 'est_formation', ...module.colonnes.slice(0, 4)];
  return [...new Set(cles.filter((c) => c !== ''))];
}

/**
 * Tables et index au format Dexie. Le journal porte en plus `ordre`, rang d'insertion unique :
 * c'est l'ordre total dans lequel on chaîne et vérifie les entrées.
 */
export function schemaBase(modules: readonly DefinitionModule[] = MODULES): Record<string, string> {
  const schema: Record<string, string> = {
    comptes: 'id, identifiant, role, actif',
    parametres: 'cle',
    journal: 'id, horodatage, action, cible, &ordre',
    meta: 'cle',
    formation: 'id, apprenant_id, module_id, etat',
  };
  for (const module of modules) schema[module.table] = indexesModule(module).join(', ');
  return schema;
}
