// Brouillon d'une création, par module et par mode : les valeurs brutes tapées, sans champs
// calculés ni métadonnées, et l'heure de la dernière frappe. Un brouillon illisible compte pour
// aucun ; un échec d'écriture est ignoré.
import { dateDuJour } from '../../../core/dates';
import { horodatageIso } from '../../../core/horodatage';
import {
  ecrirePreferenceJson,
  lirePreferenceJson,
  supprimerPreference,
} from '../../../core/plateforme/preferences';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

/** Clé de l'heure de la dernière frappe, hors des clés du catalogue. */
const CLE_DATE = 'brouillon_du';

export function cleBrouillon(moduleId: string, modeFormation: boolean): string {
  return `tolvex-draft-${moduleId}-${modeFormation ? 'form' : 'op'}`;
}

export function lireBrouillon(moduleId: string, modeFormation: boolean): ValeursFiche {
  const valeur = lirePreferenceJson(cleBrouillon(moduleId, modeFormation));
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur)
    ? (valeur as ValeursFiche)
    : {};
}

/** Vrai quand le brouillon porte au moins une valeur tapée dans un champ du module. */
export function brouillonPresent(module: DefinitionModule, brouillon: ValeursFiche): boolean {
  return module.champs.some((c) => {
    const v = brouillon[c.cle];
    return c.type !== 'calcule' && v !== undefined && v !== null && v !== '';
  });
}

/** « 14/12/2026 à 09:30 » (heure locale) ; vide pour un brouillon sans date lisible. */
export function dateBrouillon(brouillon: ValeursFiche): string {
  const instant = new Date(String(brouillon[CLE_DATE] ?? ''));
  if (Number.isNaN(instant.getTime())) return '';
  const hh = String(instant.getHours()).padStart(2, '0');
  const mm = String(instant.getMinutes()).padStart(2, '0');
  return `${dateDuJour(instant)} à ${hh}:${mm}`;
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
  sansCalcules[CLE_DATE] = horodatageIso();
  ecrirePreferenceJson(cleBrouillon(module.id, modeFormation), sansCalcules);
}

export function effacerBrouillon(moduleId: string, modeFormation: boolean): void {
  supprimerPreference(cleBrouillon(moduleId, modeFormation));
}
