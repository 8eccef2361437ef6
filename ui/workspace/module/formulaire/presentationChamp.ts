// Présentation d'un champ dans le formulaire : libellé court, aide, exemple de saisie,
// largeur estimée du libellé et aptitude à partager une ligne sur téléphone.
import type { DefinitionChamp } from '../../../core/types';
import { libelleCourt } from './libelleCourt';
import { estChampMontantLibelle } from '../../../core/montants';

export interface PresentationChamp {
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEmEstimee: number;
  compatibleDemiColonne: boolean;
}

const CODES_DEVISE = new Set(['fcfa', 'xaf', 'xof', 'cdf']);
const MAJUSCULES = /[A-ZÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ]/;
const ETROITS = new Set([..."il1!.,;:'’|()[] "]);
const MOYENS_ETROITS = new Set([...'frtj-/']);
const LARGEUR_MAX_DEMI_COLONNE = 8.6;

function largeurCaractere(caractere: string): number {
  if ('MW@#%'.includes(caractere)) return 0.92;
  if (MAJUSCULES.test(caractere)) return 0.68;
  if (caractere === 'm' || caractere === 'w') return 0.78;
  if (ETROITS.has(caractere)) return 0.32;
  if (MOYENS_ETROITS.has(caractere)) return 0.42;
  return 0.56;
}

/** Largeur estimée d'un texte en em, arrondie au centième. */
export function largeurEm(texte: string): number {
  let somme = 0;
  for (const caractere of texte) somme += largeurCaractere(caractere);
  return Math.round(somme * 100) / 100;
}

function capitaliser(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

function aideDuType(champ: DefinitionChamp, label: string): string {
  switch (champ.type) {
    case 'montant':
      return 'Chiffres uniquement (espaces auto)';
    case 'calcule':
      return 'Calcul automatique en temps réel';
    case 'select':
    case 'statut':
      return 'Choisir une option';
    case 'textarea':
      return 'Notes facultatives';
    default:
      return `Renseigner : ${label.toLowerCase()}`;
  }
}

function exempleSaisie(champ: DefinitionChamp, label: string): string {
  switch (champ.type) {
    case 'montant':
      return 'Ex. 25 000';
    case 'entier':
      return 'Ex. 1';
    case 'decimal':
      return 'Ex. 10,5';
    case 'textarea':
      return 'Précisions ou notes (facultatif)';
    default:
      return `Saisir ${label.toLowerCase()}`;
  }
}

export function presentationChamp(champ: DefinitionChamp, devise: string): PresentationChamp {
  const libelle = champ.libelle || champ.cle;
  const court = libelleCourt(libelle);
  const label = estChampMontantLibelle(champ) ? `${court} (${devise})` : court;
  const parenthese = /\(([^)]*)\)/.exec(libelle)?.[1]?.trim() ?? '';
  const hint =
    parenthese !== '' &&
    !CODES_DEVISE.has(parenthese.toLowerCase()) &&
    parenthese.toLowerCase() !== 'auto'
      ? capitaliser(parenthese)
      : aideDuType(champ, court);
  const largeurEmEstimee = largeurEm(champ.obligatoire ? `${label} *` : label);
  let genreCompatible: boolean;
  switch (champ.type) {
    case 'date':
    case 'montant':
    case 'entier':
    case 'decimal':
    case 'calcule':
    case 'statut':
      genreCompatible = true;
      break;
    case 'select':
      genreCompatible = champ.options.every((o) => o.length <= 20);
      break;
    case 'texte':
      genreCompatible = champ.court === true;
      break;
    default:
      genreCompatible = false;
  }
  return {
    label,
    labelComplet: libelle,
    placeholder: exempleSaisie(champ, court),
    hint,
    tooltip: `${libelle} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne: genreCompatible && largeurEmEstimee <= LARGEUR_MAX_DEMI_COLONNE,
  };
}
