// Thème clair ou sombre : une clé pour l'appareil (le dernier thème appliqué) et une par compte.
import { ecrirePreference, lirePreference } from '../../core/plateforme/preferences';

export type Theme = 'clair' | 'sombre';

export const CLE_THEME = 'tolvex-theme';

export function cleThemeCompte(compteId: string): string {
  return `${CLE_THEME}-${compteId}`;
}

type Lecteur = (cle: string) => string | null;

/** Thème d'un compte : le sien s'il est valide, sinon celui de l'appareil s'il est sombre, sinon clair. */
export function lireTheme(compteId?: string, lire: Lecteur = lirePreference): Theme {
  try {
    if (compteId) {
      const propre = lire(cleThemeCompte(compteId));
      if (propre === 'sombre' || propre === 'clair') return propre;
    }
    return lire(CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
  } catch {
    return 'clair';
  }
}

/** Pose le thème sur la racine et le mémorise pour l'appareil et, s'il y en a un, pour le compte. */
export function appliquerTheme(theme: Theme, compteId?: string): void {
  document.documentElement.setAttribute('data-theme', theme);
  ecrirePreference(CLE_THEME, theme);
  if (compteId) ecrirePreference(cleThemeCompte(compteId), theme);
}

export function themeInverse(theme: Theme): Theme {
  return theme === 'clair' ? 'sombre' : 'clair';
}
