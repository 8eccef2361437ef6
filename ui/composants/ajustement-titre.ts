// Ajustement du titre de l'en-tête au téléphone : la taille baisse, puis l'interlettrage se
// resserre, puis la taille baisse encore jusqu'à 10 px, 60 retouches au plus.
import { useLayoutEffect } from 'preact/hooks';

export interface StyleTitre {
  taillePx: number;
  espacementEm: number;
}

export const TITRE_DEPART: StyleTitre = { taillePx: 16.5, espacementEm: 0 };
const MAX_RETOUCHES = 60;

const arrondi = (x: number) => Math.round(x * 1000) / 1000;

/** Style final d'un titre de téléphone ; `deborde` dit si le texte dépasse sa boîte avec ce style. */
export function ajusterTitreTelephone(
  largeurBoite: number,
  deborde: (style: StyleTitre) => boolean,
): StyleTitre {
  let style = { ...TITRE_DEPART };
  if (largeurBoite < 40) return style;
  for (let retouche = 0; retouche < MAX_RETOUCHES && deborde(style); retouche++) {
    if (style.taillePx > 11.2) style = { ...style, taillePx: arrondi(style.taillePx - 0.4) };
    else if (style.espacementEm > -0.04)
      style = { ...style, espacementEm: arrondi(style.espacementEm - 0.005) };
    else if (style.taillePx > 10)
      style = { ...style, taillePx: Math.max(10, arrondi(style.taillePx - 0.3)) };
    else break;
  }
  return style;
}

/** Taille d'un titre sur une ligne entre 20 et 14 px (écran de déverrouillage). */
export function ajusterTitreConnexion(deborde: (taillePx: number) => boolean): number {
  let taille = 20;
  while (taille > 14 && deborde(taille)) taille = Math.max(14, taille - 0.5);
  return taille;
}

function debordeElement(element: HTMLElement): boolean {
  return element.scrollWidth > element.clientWidth + 0.5;
}

/**
 * Applique la règle du téléphone à l'élément dans l'image suivante ; hors téléphone, rend la main
 * à la feuille de style. Relancé au redimensionnement et quand une dépendance change.
 */
export function useAjustementTitre(
  ref: { current: HTMLElement | null },
  telephone: boolean,
  dependances: readonly unknown[],
): void {
  // biome-ignore lint/correctness/useExhaustiveDependencies: la référence est stable et l'élément lu à chaque passage ; l'appelant nomme ce qui change le titre.
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    let image = 0;
    const ajuster = () => {
      cancelAnimationFrame(image);
      image = requestAnimationFrame(() => {
        if (!telephone) {
          element.style.fontSize = '';
          element.style.letterSpacing = '';
          return;
        }
        const appliquer = (s: StyleTitre) => {
          element.style.fontSize = `${s.taillePx}px`;
          element.style.letterSpacing = s.espacementEm === 0 ? 'normal' : `${s.espacementEm}em`;
        };
        appliquer(TITRE_DEPART);
        appliquer(
          ajusterTitreTelephone(element.clientWidth, (s) => {
            appliquer(s);
            return debordeElement(element);
          }),
        );
      });
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    window.addEventListener('orientationchange', ajuster);
    return () => {
      cancelAnimationFrame(image);
      window.removeEventListener('resize', ajuster);
      window.removeEventListener('orientationchange', ajuster);
    };
  }, [telephone, ...dependances]);
}

/** Titre de l'écran de déverrouillage : une ligne, police entre 14 et 20 px, reprise au redimensionnement. */
export function useTitreConnexion(ref: { current: HTMLElement | null }): void {
  // biome-ignore lint/correctness/useExhaustiveDependencies: la référence est stable ; la reprise se fait au redimensionnement.
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const ajuster = () => {
      const taille = ajusterTitreConnexion((t) => {
        element.style.fontSize = `${t}px`;
        return debordeElement(element);
      });
      element.style.fontSize = `${taille}px`;
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    return () => window.removeEventListener('resize', ajuster);
  }, []);
}
