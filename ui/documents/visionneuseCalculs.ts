// Calculs du visualiseur A4 : pas de zoom, ajustement à la largeur ou à la page, pagination.
import type { Orientation } from './orientation';

export type ModeAjustement = 'width' | 'page' | 'manual';

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
const PAS = 0.12;

const arrondir = (v: number, decimales: number) => {
  const f = 10 ** decimales;
  return Math.round(v * f) / f;
};

export function zoomArriere(zoom: number): number {
  return Math.max(ZOOM_MIN, arrondir(zoom - PAS, 3));
}

export function zoomAvant(zoom: number): number {
  return Math.min(ZOOM_MAX, arrondir(zoom + PAS, 3));
}

/** Feuille non mise à l'échelle : A4 à 96 px par pouce, la hauteur étant un minimum. */
export function tailleFeuille(orientation: Orientation): { largeur: number; hauteurMin: number } {
  return orientation === 'portrait'
    ? { largeur: 794, hauteurMin: 1123 }
    : { largeur: 1123, hauteurMin: 794 };
}

export function lignesParPage(orientation: Orientation): number {
  return orientation === 'portrait' ? 16 : 10;
}

/**
 * Découpage d'attente, le temps que le PDF donne le sien : pages d'un nombre fixe de lignes,
 * rendues comme la première ligne de chacune.
 */
export function debutsFixes(nbLignes: number, orientation: Orientation): number[] {
  const parPage = lignesParPage(orientation);
  const pages = Math.max(1, Math.ceil(nbLignes / parPage));
  return Array.from({ length: pages }, (_, i) => i * parPage);
}

/** Lignes [debut, fin[ de la page, et si elle porte les totaux (page de la dernière ligne). */
export function lignesDePage(
  debuts: readonly number[],
  page: number,
  nbLignes: number,
): { debut: number; fin: number; totaux: boolean } {
  const debut = Math.min(debuts[page] ?? nbLignes, nbLignes);
  const fin = Math.min(debuts[page + 1] ?? nbLignes, nbLignes);
  // Les totaux suivent la dernière ligne ; sans ligne du tout, ils restent en première page.
  const derniere = nbLignes === 0 ? 0 : debuts.findLastIndex((d) => d < nbLignes);
  return { debut, fin, totaux: page === Math.max(0, derniere) };
}

/**
 * Zoom d'ajustement, ou null quand il ne change pas (mode manuel, écart d'au plus 0,004).
 */
export function zoomAjuste(
  mode: ModeAjustement,
  zoom: number,
  scene: { largeur: number; hauteur: number },
  feuille: { largeur: number; hauteurNaturelle: number },
): number | null {
  if (mode === 'manual') return null;
  const largeurDispo = Math.max(240, scene.largeur - 20);
  const hauteurDispo = Math.max(240, scene.hauteur - 20);
  let z = Math.min(1, largeurDispo / feuille.largeur);
  if (mode === 'page') z = Math.min(z, hauteurDispo / feuille.hauteurNaturelle);
  z = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, arrondir(z, 4)));
  return Math.abs(z - zoom) > 0.004 ? z : null;
}
