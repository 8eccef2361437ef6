// Valeurs du formulaire : défauts d'une création complétés par le brouillon, copie d'une fiche
// éditée et sa version.
import { valeursCreation } from '../../../core/catalogue';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

function estVide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || valeur === '';
}

/** Défauts du module ; une valeur du brouillon présente et non vide l'emporte. */
export function valeursOuvertureCreation(
  module: DefinitionModule,
  brouillon: ValeursFiche,
): ValeursFiche {
  const valeurs = valeursCreation(module);
  for (const champ of module.champs) {
    if (champ.type === 'calcule') continue;
    const tapee = brouillon[champ.cle];
    if (!estVide(tapee)) valeurs[champ.cle] = tapee;
  }
  return valeurs;
}

/** Valeurs des champs d'une fiche éditée, les manquantes en texte vide. */
export function valeursEdition(module: DefinitionModule, fiche: ValeursFiche): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) valeurs[champ.cle] = fiche[champ.cle] ?? '';
  return valeurs;
}

/** Version de la fiche éditée, 1 quand elle manque. */
export function versionFiche(fiche: ValeursFiche): number {
  const version = Number(fiche.version_enregistrement);
  return Number.isFinite(version) && version >= 1 ? version : 1;
}
