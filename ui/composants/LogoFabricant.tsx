// Logo du fabricant sur sa plaque blanche ; la plaque disparaît si l'image manque.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { FABRICANT } from '../core/plateforme/fabricant';

export function LogoFabricant({
  hauteur = 28,
  class: classe,
}: {
  hauteur?: number;
  class?: string;
}): JSX.Element | null {
  const [absent, setAbsent] = useState(false);
  if (absent) return null;
  return (
    <span class={classe ? `tx-plaque-logo ${classe}` : 'tx-plaque-logo'}>
      <img
        src={FABRICANT.logo}
        alt={`Logo officiel ${FABRICANT.marque}`}
        height={hauteur}
        onError={() => setAbsent(true)}
      />
    </span>
  );
}
