// Avertissements du formulaire : signalés sous le champ sans empêcher l'enregistrement.
import { formaterMontant, nombreOuZero } from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

export type AvertissementsChamps = Record<string, string>;

/** Un montant réglé au-delà du montant dû (trop-perçu, ou faute de frappe) est signalé. */
export function avertissementsFormulaire(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  devise: string,
): AvertissementsChamps {
  const du = module.champs.find((c) => c.cle === 'montant_attendu');
  const verse = module.champs.find((c) => c.cle === 'montant_verse');
  if (!du || !verse) return {};
  const montantDu = nombreOuZero(valeurs[du.cle]);
  const montantVerse = nombreOuZero(valeurs[verse.cle]);
  if (montantVerse <= montantDu) return {};
  return {
    [verse.cle]: `« ${verse.libelle} » (${formaterMontant(montantVerse, devise)}) dépasse « ${du.libelle} » (${formaterMontant(montantDu, devise)}) : vérifiez le montant avant d'enregistrer.`,
  };
}
