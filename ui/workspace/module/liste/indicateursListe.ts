// Cartes d'indicateurs : calculées sur la liste filtrée et triée, exemples écartés dès qu'une
// vraie fiche est listée.
import { formaterCompte, formaterMontant } from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

export interface CarteIndicateur {
  libelle: string;
  valeur: string;
}

export function ensembleIndicateurs<T extends ValeursFiche>(liste: readonly T[]): readonly T[] {
  const reelles = liste.filter((f) => f.est_exemple !== true);
  return reelles.length > 0 ? reelles : liste;
}

export function cartesIndicateurs(
  module: DefinitionModule,
  liste: readonly ValeursFiche[],
  devise: string,
): CarteIndicateur[] {
  const ensemble = ensembleIndicateurs(liste);
  return module.indicateurs.map((indicateur) => {
    const valeur = indicateur.formule(ensemble);
    let texte: string;
    if (indicateur.estMontant) texte = formaterMontant(valeur, devise);
    else texte = indicateur.unite ? `${valeur} ${indicateur.unite}` : String(valeur);
    return { libelle: indicateur.libelle, valeur: texte };
  });
}

/** Ligne de compte sous le titre : « 3 éléments (exemples) · Lecture seule ». */
export function ligneCompte(liste: readonly ValeursFiche[], peutEcrire: boolean): string {
  const n = liste.length;
  let texte = `${formaterCompte(n)} ${n <= 1 ? 'élément' : 'éléments'}`;
  if (n > 0 && liste.every((f) => f.est_exemple === true)) texte += ' (exemples)';
  if (!peutEcrire) texte += ' · Lecture seule';
  return texte;
}
