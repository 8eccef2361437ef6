// Fenêtrage des lignes d'un tableau : seules les lignes visibles (plus une marge) sont construites,
// les autres sont remplacées par deux espaces de hauteur connue. Les lignes ont une hauteur fixe.
import type { RefObject } from 'preact';
import { useEffect, useState } from 'preact/hooks';

export interface PlageLignes {
  debut: number;
  fin: number;
}

const MARGE_LIGNES = 12;

/** Lignes à construire pour un corps de tableau dont le haut est à `haut` px du haut de la vue. */
export function plageVisible(
  nbLignes: number,
  hauteurLigne: number,
  haut: number,
  hauteurVue: number,
): PlageLignes {
  const premiere = Math.floor(-haut / hauteurLigne) - MARGE_LIGNES;
  const derniere = Math.ceil((hauteurVue - haut) / hauteurLigne) + MARGE_LIGNES;
  const debut = Math.min(nbLignes, Math.max(0, premiere));
  return { debut, fin: Math.max(debut, Math.min(nbLignes, derniere)) };
}

/** Plage suivie au défilement (de la page ou d'un parent) et au redimensionnement. */
export function useFenetrage(
  corps: RefObject<HTMLElement | null>,
  nbLignes: number,
  hauteurLigne: number,
): PlageLignes {
  const [plage, setPlage] = useState<PlageLignes>(() =>
    plageVisible(nbLignes, hauteurLigne, 0, 800),
  );
  useEffect(() => {
    let image = 0;
    const mesurer = () => {
      image = 0;
      const el = corps.current;
      if (!el) return;
      const suivante = plageVisible(
        nbLignes,
        hauteurLigne,
        el.getBoundingClientRect().top,
        window.innerHeight || 800,
      );
      setPlage((p) => (p.debut === suivante.debut && p.fin === suivante.fin ? p : suivante));
    };
    const planifier = () => {
      if (image === 0) image = requestAnimationFrame(mesurer);
    };
    mesurer();
    document.addEventListener('scroll', planifier, { capture: true, passive: true });
    window.addEventListener('resize', planifier);
    return () => {
      if (image !== 0) cancelAnimationFrame(image);
      document.removeEventListener('scroll', planifier, { capture: true });
      window.removeEventListener('resize', planifier);
    };
  }, [corps, nbLignes, hauteurLigne]);
  return plage;
}
