// Brouillon de l'écran de configuration du propriétaire : étape et six champs, jamais le PIN.
import {
  ecrirePreferenceJson,
  lirePreferenceJson,
  supprimerPreference,
} from '../core/plateforme/preferences';
import type { SaisieConfiguration } from './creation-proprietaire';

export const CLE_BROUILLON = 'tolvex-assistant-draft-v1';

export interface BrouillonConfiguration extends SaisieConfiguration {
  etape: 1 | 2;
}

export const BROUILLON_INITIAL: BrouillonConfiguration = {
  etape: 1,
  identifiant: 'proprietaire',
  nomOrganisme: '',
  paysCode: 'CG',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
};

const CHAMPS_TEXTE = [
  'identifiant',
  'nomOrganisme',
  'paysCode',
  'villeSignature',
  'signataireNom',
  'signataireFonction',
] as const;

/** Le brouillon reprend chaque membre du bon type ; un brouillon illisible est ignoré. */
export function fusionnerBrouillon(brut: unknown): BrouillonConfiguration {
  const brouillon = { ...BROUILLON_INITIAL };
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return brouillon;
  const objet = brut as Record<string, unknown>;
  if (objet.etape === 1 || objet.etape === 2) brouillon.etape = objet.etape;
  for (const cle of CHAMPS_TEXTE) {
    const valeur = objet[cle];
    if (typeof valeur === 'string') brouillon[cle] = valeur;
  }
  return brouillon;
}

export function lireBrouillon(): BrouillonConfiguration {
  return fusionnerBrouillon(lirePreferenceJson(CLE_BROUILLON));
}

export function ecrireBrouillon(brouillon: BrouillonConfiguration): void {
  ecrirePreferenceJson(CLE_BROUILLON, brouillon);
}

export function effacerBrouillon(): void {
  supprimerPreference(CLE_BROUILLON);
}
