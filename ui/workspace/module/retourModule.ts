// Demande de retour de la coquille (`tolvex-back-module`, annulable) : l'écran l'annule quand il a
// fermé l'un de ses éléments ouverts ou quitté une sous-vue.
import { useEffect, useRef } from 'preact/hooks';

/** `fermer` rend vrai quand il a consommé le retour. */
export function useRetourModule(fermer: () => boolean): void {
  const courant = useRef(fermer);
  courant.current = fermer;
  useEffect(() => {
    const surRetour = (e: Event) => {
      if (courant.current()) e.preventDefault();
    };
    window.addEventListener('tolvex-back-module', surRetour);
    return () => window.removeEventListener('tolvex-back-module', surRetour);
  }, []);
}
