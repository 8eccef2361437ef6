// Mémoire d'orientation des documents A4 : par genre de document, portrait ou paysage,
// plus le dernier choix. Toute valeur illisible reprend la recommandation du genre.
import { ecrirePreferenceJson, lirePreferenceJson, supprimerPreference } from '../app/preferences';

export type Orientation = 'portrait' | 'landscape';
export type GenreDocument = 'fiche' | 'liste' | 'vierge' | 'contrat';
export type MemoireOrientation = Record<GenreDocument | 'derniere', Orientation>;

export const CLE_ORIENTATION = 'tolvex-doc-orientation-v1';

export const ORIENTATIONS_RECOMMANDEES: Readonly<MemoireOrientation> = {
  fiche: 'portrait',
  liste: 'landscape',
  vierge: 'landscape',
  contrat: 'portrait',
  derniere: 'portrait',
};

export const LIBELLES_ORIENTATION: Readonly<Record<Orientation, string>> = {
  landscape: 'Paysage (A4 horizontal)',
  portrait: 'Portrait (A4 vertical)',
};

/** Nom court affiché par les sélecteurs et les messages des paramètres. */
export const NOMS_ORIENTATION: Readonly<Record<Orientation, string>> = {
  portrait: 'Portrait',
  landscape: 'Paysage',
};

function estOrientation(valeur: unknown): valeur is Orientation {
  return valeur === 'portrait' || valeur === 'landscape';
}

/** Mémoire complète, chaque membre absent ou invalide remplacé par sa recommandation. */
export function assainirMemoire(brut: unknown): MemoireOrientation {
  const objet =
    typeof brut === 'object' && brut !== null && !Array.isArray(brut)
      ? (brut as Record<string, unknown>)
      : {};
  const memoire = { ...ORIENTATIONS_RECOMMANDEES };
  for (const genre of Object.keys(memoire) as (keyof MemoireOrientation)[]) {
    const valeur = objet[genre];
    if (estOrientation(valeur)) memoire[genre] = valeur;
  }
  return memoire;
}

export function lireMemoireOrientation(): MemoireOrientation {
  return assainirMemoire(lirePreferenceJson(CLE_ORIENTATION));
}

export function lireOrientation(genre: GenreDocument): Orientation {
  return lireMemoireOrientation()[genre];
}

/** Mémorise l'orientation d'un genre (et comme dernier choix) ; rend la mémoire mise à jour. */
export function memoriserOrientation(
  genre: GenreDocument,
  orientation: Orientation,
): MemoireOrientation {
  const memoire = { ...lireMemoireOrientation(), [genre]: orientation, derniere: orientation };
  ecrirePreferenceJson(CLE_ORIENTATION, memoire);
  return memoire;
}

/** Oublie les choix : chaque genre reprend sa recommandation. */
export function retablirOrientationsRecommandees(): MemoireOrientation {
  supprimerPreference(CLE_ORIENTATION);
  return { ...ORIENTATIONS_RECOMMANDEES };
}
