// Pile de navigation : positions visitées, la plus ancienne d'abord, 40 au plus, en mémoire.
import type { IdEcran } from './profils-ecrans';

export interface PositionNavigation {
  ecran: IdEcran;
  /** Module courant pour une position `module`. */
  moduleId?: string;
  /** Code du dossier montré par une position `dossier`. */
  codeDossier?: string;
}

export const TAILLE_PILE = 40;

function memePosition(a: PositionNavigation, b: PositionNavigation): boolean {
  return (
    a.ecran === b.ecran &&
    (a.moduleId ?? '') === (b.moduleId ?? '') &&
    (a.codeDossier ?? '') === (b.codeDossier ?? '')
  );
}

/** Empile la position courante avant d'aller vers la cible ; rien quand on y est déjà. */
export function empilerNavigation(
  pile: readonly PositionNavigation[],
  courante: PositionNavigation,
  cible: PositionNavigation,
): readonly PositionNavigation[] {
  if (memePosition(courante, cible)) return pile;
  return [...pile, { ...courante }].slice(-TAILLE_PILE);
}

/** Position où revenir et nouvelle pile ; l'accueil quand la pile est vide ; rien à l'accueil. */
export function depilerNavigation(
  pile: readonly PositionNavigation[],
  courante: PositionNavigation,
): { position: PositionNavigation; pile: readonly PositionNavigation[] } | null {
  const derniere = pile.at(-1);
  if (derniere) return { position: derniere, pile: pile.slice(0, -1) };
  if (courante.ecran !== 'accueil') return { position: { ecran: 'accueil' }, pile: [] };
  return null;
}
