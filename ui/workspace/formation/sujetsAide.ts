// Contenu de l'aide interactive tiré du catalogue : page de prise en main et une page par module.
import type { DefinitionModule } from '../../core/types';

/** Libellés des champs obligatoires du module, ou des quatre premiers champs quand aucun ne l'est. */
export function champsARenseigner(module: DefinitionModule): string {
  const requis = module.champs.filter((c) => c.obligatoire);
  const liste = requis.length > 0 ? requis : module.champs.slice(0, 4);
  return liste.map((c) => c.libelle).join(', ');
}

export function documentAssocie(module: DefinitionModule): string {
  return module.documents[0]?.nom ?? 'Document A4';
}
