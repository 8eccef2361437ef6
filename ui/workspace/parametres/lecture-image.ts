// Lecture d'une image choisie (PNG, JPEG ou WebP) en adresse de données ; tout autre contenu
// ou une lecture impossible est refusé.
const TYPES_ADMIS = /^data:image\/(png|jpeg|webp);base64,/;

export const ACCEPT_IMAGES = 'image/png,image/jpeg,image/webp';

/** Vrai pour une adresse de données d'image admise (même règle à l'import et à la restauration). */
export function adresseImageAdmise(valeur: unknown): valeur is string {
  return typeof valeur === 'string' && TYPES_ADMIS.test(valeur);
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
