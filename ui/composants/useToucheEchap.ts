// Échap ferme la fenêtre ouverte au-dessus de tout, sans atteindre les écouteurs de l'écran dessous.
import { useEffect } from 'preact/hooks';

export function useToucheEchap(surFermer: (() => void) | undefined): void {
  useEffect(() => {
    if (!surFermer) return;
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        surFermer();
      }
    };
    document.addEventListener('keydown', touche);
    return () => document.removeEventListener('keydown', touche);
  }, [surFermer]);
}
