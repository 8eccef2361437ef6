// Mémoire d'orientation des documents A4 : par genre de document, portrait ou paysage,
// plus le dernier choix. Toute valeur illisible reprend la recommandation du genre.
import {
  ecrirePreferenceJson,
  lirePreferenceJson,
  supprimerPreference,
} from '../core/plateforme/preferences';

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

/** Géométrie de page de chaque orientation : tailles PDF en points, marge d'impression en mm. */
export interface GeometriePage {
  largeurPt: number;
  hauteurPt: number;
  largeurUtilePt: number;
  margePt: number;
  margeCssMm: number;
  maxColonnes: number;
  maxChampsVierge: number;
  taillePolicePt: number;
}

export const GEOMETRIES: Readonly<Record<Orientation, GeometriePage>> = {
  portrait: {
    largeurPt: 595.28,
    hauteurPt: 841.89,
    largeurUtilePt: 539,
    margePt: 28,
    margeCssMm: 12,
    maxColonnes: 6,
    maxChampsVierge: 5,
    taillePolicePt: 9,
  },
  landscape: {
    largeurPt: 841.89,
    hauteurPt: 595.28,
    largeurUtilePt: 786,
    margePt: 28,
    margeCssMm: 10,
    maxColonnes: 9,
    maxChampsVierge: 8,
    taillePolicePt: 8.5,
  },
};

/** « A4 Portrait » ou « A4 Paysage » : pieds de page des documents. */
export function formatA4(orientation: Orientation): string {
  return `A4 ${NOMS_ORIENTATION[orientation]}`;
}
