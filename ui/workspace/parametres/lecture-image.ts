// Lecture d'une image choisie (PNG, JPEG ou WebP) en adresse de données ; tout autre contenu
// ou une lecture impossible est refusé, par la même règle que les documents et les restaurations.
import { formatImageDataUrl } from '../../core/imageDataUrl';

export const ACCEPT_IMAGES = 'image/png,image/jpeg,image/webp';

export function lireImage(fichier: Blob): Promise<string | null> {
  return new Promise((resoudre) => {
    const lecteur = new FileReader();
    lecteur.onload = () => {
      const resultat = lecteur.result;
      resoudre(formatImageDataUrl(resultat) ? (resultat as string) : null);
    };
    lecteur.onerror = () => resoudre(null);
    lecteur.readAsDataURL(fichier);
  });
}
