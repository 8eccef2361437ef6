// Brouillon d'une création, par module et par mode : les valeurs brutes tapées, sans champs
// calculés ni métadonnées. Un brouillon illisible compte pour aucun ; un échec d'écriture est ignoré.
import {
  ecrirePreferenceJson,
  lirePreferenceJson,
  supprimerPreference,
} from '../../../core/plateforme/preferences';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

export function cleBrouillon(moduleId: string, modeFormation: boolean): string {
  return `tolvex-draft-${moduleId}-${modeFormation ? 'form' : 'op'}`;
}

export function lireBrouillon(moduleId: string, modeFormation: boolean): ValeursFiche {
  const valeur = lirePreferenceJson(cleBrouillon(moduleId, modeFormation));
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur)
    ? (valeur as ValeursFiche)
    : {};
}

export function ecrireBrouillon(
  module: DefinitionModule,
  modeFormation: boolean,
  brutes: ValeursFiche,
): void {
  const sansCalcules: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.type !== 'calcule' && champ.cle in brutes)
      sansCalcules[champ.cle] = brutes[champ.cle];
  }
  ecrirePreferenceJson(cleBrouillon(module.id, modeFormation), sansCalcules);
}

export function effacerBrouillon(moduleId: string, modeFormation: boolean): void {
  supprimerPreference(cleBrouillon(moduleId, modeFormation));
}
