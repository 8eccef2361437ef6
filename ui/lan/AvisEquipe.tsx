// Avis de l'équipe en tête de l'écran courant, jusqu'à ce que le propriétaire les ferme.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { BarreInformation } from '../composants/BarreInformation';
import { ecouterAvisEquipe } from './avis-equipe';

export function AvisEquipe(): JSX.Element | null {
  const [avis, setAvis] = useState<string[]>([]);
  useEffect(() => ecouterAvisEquipe((texte) => setAvis((a) => [...a, texte])), []);
  if (avis.length === 0) return null;
  return (
    <BarreInformation
      message={{ texte: avis.join(' '), ton: 'alerte' }}
      surFermer={() => setAvis([])}
    />
  );
}
