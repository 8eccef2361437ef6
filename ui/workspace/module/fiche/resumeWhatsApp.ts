// Récapitulatif d'une fiche envoyé par WhatsApp : titre en gras puis une ligne par valeur présente.
import { formaterMontant } from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { estColonneMontant } from '../../../core/montants';

export function resumeWhatsApp(
  module: DefinitionModule,
  fiche: ValeursFiche,
  nomOrganisme: string,
  devise: string,
): string {
  const lignes = [`*${nomOrganisme} — ${module.objetCentral}*`];
  for (const champ of module.champs) {
    const valeur = fiche[champ.cle];
    if (valeur === undefined || valeur === null || String(valeur).trim() === '') continue;
    const texte = estColonneMontant(champ) ? formaterMontant(valeur, devise) : String(valeur);
    lignes.push(`- ${champ.libelle} : ${texte}`);
  }
  return lignes.join('\n');
}
