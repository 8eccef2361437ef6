// Contrôle des champs affichés avant l'enregistrement : un message au plus par champ.
import { validerDateFr } from '../../../core/dates';
import {
  decimalesRefusees,
  horsLimites,
  messageDecimales,
  messageHorsLimites,
  versNombre,
} from '../../../core/nombres';
import type { DefinitionChamp, ValeursFiche } from '../../../core/types';

export type ErreursChamps = Record<string, string>;

function estVide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || String(valeur).trim() === '';
}

const GENRES_NUMERIQUES = new Set(['entier', 'montant', 'decimal']);

/** Nombre saisi au-delà des entiers exacts : refusé avant d'être stocké. */
function nombreHorsLimites(champ: DefinitionChamp, valeur: unknown): boolean {
  return GENRES_NUMERIQUES.has(champ.type) && !estVide(valeur) && horsLimites(versNombre(valeur));
}

/** Champs affichés : sans condition d'affichage, ou dont la condition tient pour ces valeurs. */
export function champsAffiches(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursFiche,
): DefinitionChamp[] {
  return champs.filter((champ) => !champ.afficheSi || champ.afficheSi(valeurs));
}

export function validerChamps(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursFiche,
): ErreursChamps {
  const erreurs: ErreursChamps = {};
  for (const champ of champs) {
    const valeur = valeurs[champ.cle];
    if (champ.obligatoire && estVide(valeur)) {
      erreurs[champ.cle] = `Le champ « ${champ.libelle} » est obligatoire.`;
    } else if (champ.type === 'date' && !estVide(valeur)) {
      const controle = validerDateFr(String(valeur));
      if (!controle.valide) erreurs[champ.cle] = controle.erreur;
    } else if (nombreHorsLimites(champ, valeur)) {
      erreurs[champ.cle] = messageHorsLimites(champ.libelle);
    } else if (!estVide(valeur) && decimalesRefusees(champ.type, versNombre(valeur))) {
      erreurs[champ.cle] = messageDecimales(champ.libelle);
    } else if (
      (champ.type === 'entier' || champ.type === 'montant') &&
      !estVide(valeur) &&
      versNombre(valeur) < 0
    ) {
      erreurs[champ.cle] = `Le champ « ${champ.libelle} » ne peut pas être négatif.`;
    }
  }
  return erreurs;
}

/**
 * Contrôle de la création rapide : s'arrête au premier défaut. Il porte sur tous les champs de la
 * cible, ceux que la boîte n'affiche pas compris ; la boîte affiche donc aussi les obligatoires.
 */
export function premiereErreurCreationRapide(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursFiche,
): string | undefined {
  for (const champ of champs) {
    const valeur = valeurs[champ.cle];
    if (champ.obligatoire && estVide(valeur))
      return `Le champ « ${champ.libelle} » est obligatoire.`;
    if (champ.type === 'date' && !estVide(valeur)) {
      const controle = validerDateFr(String(valeur));
      if (!controle.valide) return `${champ.libelle} : ${controle.erreur}`;
    }
    if (nombreHorsLimites(champ, valeur)) return messageHorsLimites(champ.libelle);
    if (!estVide(valeur) && decimalesRefusees(champ.type, versNombre(valeur)))
      return messageDecimales(champ.libelle);
  }
  return undefined;
}
