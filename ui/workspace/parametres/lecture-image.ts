// Lecture d'une image choisie (PNG, JPEG ou WebP) en adresse de données, normalisée une fois à
// l'import pour que l'écrivain PDF la rende comme l'aperçu. Le type vient des octets, pas de
// l'extension, et l'image doit se décoder. Un PNG est réécrit en 8 bits par canal (transparence
// gardée) ; un WebP devient un PNG ; une grande image est réduite sur un canevas (1024 px au plus
// de côté) pour que chaque enregistrement des paramètres, sauvegarde et instantané restent légers.
import { octetsEnBase64 } from '../../core/hote';
import { formatImageDataUrl, formatOctetsImage } from '../../core/imageDataUrl';

export const ACCEPT_IMAGES = 'image/png,image/jpeg,image/webp';

/** Plus grand côté d'une image stockée. */
export const COTE_MAX = 1024;
/** Au-dessous, une image qui tient déjà dans COTE_MAX est gardée telle quelle. */
const OCTETS_MAX_TELS_QUELS = 512 * 1024;
const QUALITE_JPEG = 0.9;

/** Adresse de données de l'image, réduite si besoin ; null si le fichier n'est pas une image lisible. */
export async function lireImage(fichier: Blob): Promise<string | null> {
  try {
    const octets = new Uint8Array(await fichier.arrayBuffer());
    const format = formatOctetsImage(octets);
    if (!format) return null;
    const type = `image/${format}`;
    // Rejette ce qui ne se décode pas, même avec la bonne signature.
    const image = await createImageBitmap(new Blob([octets], { type }));
    try {
      const echelle = Math.min(1, COTE_MAX / Math.max(image.width, image.height));
      if (echelle === 1 && format === 'png') {
        // Décodeur PNG chargé à la demande : il reste hors du paquet de démarrage.
        const { estPngHuitBits, pngHuitBits } = await import('../../documents/pngHuitBits');
        const png = estPngHuitBits(octets) ? octets : pngHuitBits(octets);
        if (png.length <= OCTETS_MAX_TELS_QUELS)
          return `data:image/png;base64,${octetsEnBase64(png)}`;
      }
      if (echelle === 1 && format === 'jpeg' && octets.length <= OCTETS_MAX_TELS_QUELS)
        return `data:${type};base64,${octetsEnBase64(octets)}`;
      const canevas = document.createElement('canvas');
      canevas.width = Math.max(1, Math.round(image.width * echelle));
      canevas.height = Math.max(1, Math.round(image.height * echelle));
      const contexte = canevas.getContext('2d');
      if (!contexte) return null;
      contexte.drawImage(image, 0, 0, canevas.width, canevas.height);
      // Le canevas écrit en 8 bits ; tout sauf le JPEG devient un PNG, transparence gardée.
      const adresse = canevas.toDataURL(format === 'jpeg' ? type : 'image/png', QUALITE_JPEG);
      return formatImageDataUrl(adresse) ? adresse : null;
    } finally {
      image.close();
    }
  } catch {
    return null;
  }
}
