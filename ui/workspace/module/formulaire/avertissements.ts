// Avertissements du formulaire : signalés sous le champ dès la frappe.
import {
  decimalesRefusees,
  formaterMontant,
  messageDecimales,
  nombreOuZero,
} from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';

export type AvertissementsChamps = Record<string, string>;

/**
 * Un entier ou un montant tapé avec des décimales est dit tout de suite (l'enregistrement le
 * refuse) ; un montant réglé au-delà du montant dû (trop-perçu, ou faute de frappe) est signalé
 * sans bloquer. Une valeur à décimales n'est jamais comparée : arrondie, elle nommerait un autre
 * montant que celui tapé.
 */
export function avertissementsFormulaire(
  module: DefinitionModule,
  valeurs: ValeursFiche,
  devise: string,
): AvertissementsChamps {
  const avertissements: AvertissementsChamps = {};
  for (const champ of module.champs) {
    const valeur = valeurs[champ.cle];
    if (typeof valeur === 'number' && decimalesRefusees(champ.type, valeur))
      avertissements[champ.cle] = messageDecimales(champ.libelle);
  }
  const du = module.champs.find((c) => c.cle === 'montant_attendu');
  const verse = module.champs.find((c) => c.cle === 'montant_verse');
  if (!du || !verse || avertissements[du.cle] || avertissements[verse.cle]) return avertissements;
  const montantDu = nombreOuZero(valeurs[du.cle]);
  const montantVerse = nombreOuZero(valeurs[verse.cle]);
  if (montantVerse > montantDu)
    avertissements[verse.cle] =
      `« ${verse.libelle} » (${formaterMontant(montantVerse, devise)}) dépasse « ${du.libelle} » (${formaterMontant(montantDu, devise)}) : vérifiez le montant avant d'enregistrer.`;
  return avertissements;
}
