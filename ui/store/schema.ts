// Schéma du magasin de fiches, dérivé du catalogue : une table par module en plus des tables fixes.
import { IDENTITE } from '../core/identite';
import { MODULES } from '../core/catalogue';
import type { DefinitionModule } from '../core/types';

/** Nom de la base : « tolvex_ » et l'identifiant de paquet, tout caractère non alphanumérique en « _ ». */
export const NOM_BASE = `tolvex_${IDENTITE.identifiantPaquet.replace(/[^A-Za-z0-9]/g, '_')}`;

export const VERSION_SCHEMA = 1;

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
