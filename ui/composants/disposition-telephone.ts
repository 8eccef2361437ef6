// Drapeau de disposition téléphone : fenêtre d'au plus 639 px de large, ou pointeur principal
// grossier dans une fenêtre d'au plus 500 px de haut et 920 px de large (téléphone couché).
import { useEffect, useState } from 'preact/hooks';

export interface MesuresFenetre {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

export function estDispositionTelephone({
  largeur,
  hauteur,
  pointeurGrossier,
}: MesuresFenetre): boolean {
  return largeur <= 639 || (pointeurGrossier && hauteur <= 500 && largeur <= 920);
}

/** Mesures de la fenêtre ; une largeur illisible vaut 1024, une hauteur 800. */
export function mesurerFenetre(): MesuresFenetre {
  const largeur =
    Number.isFinite(window.innerWidth) && window.innerWidth > 0 ? window.innerWidth : 1024;
  const hauteur =
    Number.isFinite(window.innerHeight) && window.innerHeight > 0 ? window.innerHeight : 800;
  let pointeurGrossier = false;
  try {
    pointeurGrossier = window.matchMedia('(pointer: coarse)').matches;
  } catch {
    pointeurGrossier = false;
  }
  return { largeur, hauteur, pointeurGrossier };
}

/** Le drapeau, recalculé à chaque redimensionnement et changement d'orientation. */
export function useDispositionTelephone(): boolean {
  const [telephone, setTelephone] = useState(() => estDispositionTelephone(mesurerFenetre()));
  useEffect(() => {
    const recalculer = () => setTelephone(estDispositionTelephone(mesurerFenetre()));
    window.addEventListener('resize', recalculer);
    window.addEventListener('orientationchange', recalculer);
    recalculer();
    return () => {
      window.removeEventListener('resize', recalculer);
      window.removeEventListener('orientationchange', recalculer);
    };
  }, []);
  return telephone;
}
