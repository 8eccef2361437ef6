// Lecture d'une image choisie (PNG, JPEG ou WebP) en adresse de données ; tout autre contenu
// ou une lecture impossible est refusé.
import { formatImageDataUrl } from '../../core/imageDataUrl';

export const ACCEPT_IMAGES = 'image/png,image/jpeg,image/webp';

/** Vrai pour une adresse de données d'image admise : la règle unique de l'import, de la
 *  restauration et des documents (Base64 valide, octets du format annoncé). */
export function adresseImageAdmise(valeur: unknown): valeur is string {
  return formatImageDataUrl(valeur) !== null;
}

export function lireImage(fichier: Blob): Promise<string | null> {
  return new Promise((resoudre) => {
    const lecteur = new FileReader();
    lecteur.onload = () => {
      const resultat = lecteur.result;
      resoudre(adresseImageAdmise(resultat) ? resultat : null);
    };
    lecteur.onerror = () => resoudre(null);
    lecteur.readAsDataURL(fichier);
  });
}
