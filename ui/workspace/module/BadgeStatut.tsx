// Pastille colorée d'un statut (listes, fiche).
import type { JSX } from 'preact';
import { couleurBadgeStatut } from './badgeStatut';

export function BadgeStatut({
  statut,
  petit,
}: {
  statut: unknown;
  petit?: boolean;
}): JSX.Element | null {
  const texte = String(statut ?? '');
  if (texte === '') return null;
  return (
    <span
      class={`tx-badge tx-badge--${couleurBadgeStatut(texte)}${petit ? ' tx-module__badge-petit' : ''}`}
    >
      {texte}
    </span>
  );
}
