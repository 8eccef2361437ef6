// Gabarit de largeur du formulaire : colonnes du téléphone sous 640 px, une ligne par champ de
// 640 à 767 px, lignes pondérées au-delà.
import { useEffect, useState } from 'preact/hooks';

export type Gabarit = 'telephone' | 'moyen' | 'large';

export function gabaritPourLargeur(largeur: number): Gabarit {
  if (largeur < 640) return 'telephone';
  if (largeur < 768) return 'moyen';
  return 'large';
}

const lire = () => gabaritPourLargeur(window.innerWidth || 1024);

export function useGabarit(): Gabarit {
  const [gabarit, setGabarit] = useState<Gabarit>(lire);
  useEffect(() => {
    const recalculer = () => setGabarit(lire());
    window.addEventListener('resize', recalculer);
    window.addEventListener('orientationchange', recalculer);
    return () => {
      window.removeEventListener('resize', recalculer);
      window.removeEventListener('orientationchange', recalculer);
    };
  }, []);
  return gabarit;
}
