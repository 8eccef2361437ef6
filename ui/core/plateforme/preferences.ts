// Magasin des préférences : textes clé/valeur persistants de l'appareil (thème, affichage,
// orientations, brouillons). Tout accès est gardé.
import { stockageGarde } from './stockage-garde';

const preferences = stockageGarde(() => window.localStorage);

export const lirePreference = preferences.lire;
export const ecrirePreference = preferences.ecrire;
export const supprimerPreference = preferences.supprimer;

/** Valeur JSON d'une préférence ; undefined quand elle manque ou ne se lit pas. */
export function lirePreferenceJson(cle: string): unknown {
  const texte = lirePreference(cle);
  if (texte === null) return undefined;
  try {
    return JSON.parse(texte) as unknown;
  } catch {
    return undefined;
  }
}

export function ecrirePreferenceJson(cle: string, valeur: unknown): void {
  ecrirePreference(cle, JSON.stringify(valeur));
}
