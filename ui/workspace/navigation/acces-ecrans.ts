// Écrans administratifs et drapeau qui les ouvre : la navigation les refuse en silence sans le
// drapeau, et toujours sur un collaborateur (ils travaillent sur le magasin du principal).
import type { Drapeaux } from '../../access/roles';
import type { IdEcran } from './profils-ecrans';

const DRAPEAU_ECRAN: Partial<Record<IdEcran, keyof Drapeaux>> = {
  equipe: 'peutGererEquipe',
  journal: 'peutVoirAudit',
  parametres: 'peutGererParametres',
};

export function ecranAutorise(ecran: IdEcran, drapeaux: Drapeaux, collaborateur: boolean): boolean {
  const drapeau = DRAPEAU_ECRAN[ecran];
  if (!drapeau) return true;
  return !collaborateur && drapeaux[drapeau];
}
