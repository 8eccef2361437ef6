// Quels champs se lisent comme des montants : colonnes de liste, colonnes du téléphone, libellés.
import { nombreOuZero } from './nombres';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from './types';

const MOTS_COLONNE_MONTANT = /total|reste|valeur|montant|cout|recette/i;
const MOTS_MONTANT_TELEPHONE = /montant|solde|total|verse|attendu|arriere|avance|cout|prix|part_/i;
const MOTS_NON_MONTANT_TELEPHONE = /moyenne|pct/i;
const MOTS_MONTANT_LIBELLE = /montant|solde|total|part_|reste|arriere|avance|cout|prix/i;
const MOTS_NON_MONTANT_LIBELLE = /moyenne|pct|pourcent/i;
const DEVISE_DANS_LIBELLE = /(^|[^\p{L}])(FCFA|XAF|XOF|CDF|F CFA)([^\p{L}]|$)/iu;

/** Colonne de montant des listes, fiches et documents : affichée en montant, triée en nombre. */
export function estColonneMontant(champ: DefinitionChamp | undefined): boolean {
  if (!champ) return false;
  return (
    champ.type === 'montant' || (champ.type === 'calcule' && MOTS_COLONNE_MONTANT.test(champ.cle))
  );
}

/** Montant du tableau téléphone : aligné à droite, totalisé en pied de tableau. */
export function estMontantTelephone(champ: DefinitionChamp | undefined): boolean {
  if (!champ) return false;
  if (champ.type === 'montant') return true;
  return (
    champ.type === 'calcule' &&
    MOTS_MONTANT_TELEPHONE.test(champ.cle) &&
    !MOTS_NON_MONTANT_TELEPHONE.test(champ.cle)
  );
}

/** Champ dont le libellé du formulaire reçoit la devise entre parenthèses. */
export function estChampMontantLibelle(champ: DefinitionChamp): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  if (MOTS_NON_MONTANT_LIBELLE.test(champ.cle)) return false;
  return DEVISE_DANS_LIBELLE.test(champ.libelle) || MOTS_MONTANT_LIBELLE.test(champ.cle);
}

/** Montant d'une fiche avec le sens que le module lui donne (sortie négative). */
export function montantSigne(module: DefinitionModule, fiche: ValeursFiche, cle: string): number {
  return nombreOuZero(fiche[cle]) * (module.signeMontant?.(fiche) ?? 1);
}

/** Colonnes d'une liste à l'écran : celles données, suivies du montant de liste du module. */
export function colonnesAvecMontant(
  module: DefinitionModule,
  colonnes: readonly string[],
): readonly string[] {
  const cle = module.montantListe;
  return cle && !colonnes.includes(cle) ? [...colonnes, cle] : colonnes;
}
