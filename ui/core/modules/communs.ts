// Éléments identiques d'un module à l'autre : le renvoi au dossier visa, les trois champs et les
// deux cartes de règlement.
import { resteAPayer } from '../calculs';
import { sommeNonAnnulees } from '../indicateurs';
import type { ChampReference, DefinitionChamp, DefinitionIndicateur } from '../types';

/** Champ par lequel les modules 2 à 5 désignent une demande du module 1 (par son code dossier). */
export const CHAMP_DOSSIER_VISA: ChampReference = {
  cle: 'code_dossier',
  libelle: 'Dossier visa',
  type: 'reference',
  obligatoire: true,
  court: true,
  reference: 'demandes_visa',
};

/** Premières cartes des modules 1 à 4 : montants versés et restes, fiches annulées exclues. */
export const INDICATEURS_REGLEMENT: readonly DefinitionIndicateur[] = [
  { libelle: 'Total encaissé', formule: sommeNonAnnulees('montant_verse'), estMontant: true },
  { libelle: 'Reste à recouvrer', formule: sommeNonAnnulees('reste_a_payer'), estMontant: true },
];

/** Montant attendu, déjà versé et reste calculé des modules 1 à 4, sous les libellés du module. */
export function champsReglement(
  attendu: string,
  verse: string,
  reste: string,
): readonly DefinitionChamp[] {
  return [
    { cle: 'montant_attendu', libelle: attendu, type: 'montant', obligatoire: true, court: true },
    { cle: 'montant_verse', libelle: verse, type: 'montant', obligatoire: true, court: true },
    { cle: 'reste_a_payer', libelle: reste, type: 'calcule', court: true, calcule: resteAPayer },
  ];
}
