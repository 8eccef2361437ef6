// Police arabe des PDF (Noto Naskh Arabic, paquet Debian fonts-noto-core), dans son propre
// morceau : chargée seulement pour un document qui contient de l'arabe.
import adresse from '/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf?inline';

/** Fichier de la police en Base64. */
export const NOTO_NASKH_ARABE = adresse.slice(adresse.indexOf(',') + 1);
