// Texte affiché d'une valeur stockée dans les listes et la fiche : montant avec devise pour les
// colonnes de montant, texte brut sinon.
import { formaterMontant } from './nombres';
import type { DefinitionChamp } from './types';
import { estColonneMontant } from './montants';

export function texteValeur(
  champ: DefinitionChamp | undefined,
  valeur: unknown,
  devise: string,
): string {
  if (estColonneMontant(champ)) return formaterMontant(valeur, devise);
  if (valeur === undefined || valeur === null) return '';
  return String(valeur);
}
