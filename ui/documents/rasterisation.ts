// Images du fabricant (SVG servis avec l'application) rendues en PNG pour le PDF des titres,
// l'écrivain n'acceptant que des images matricielles. Une image illisible est simplement omise.
const LARGEUR_RENDU = 480;

export async function imageEnPng(adresse: string): Promise<string | undefined> {
  try {
    const image = new Image();
    image.src = adresse;
    await image.decode();
    const largeur = image.naturalWidth || 300;
    const hauteur = image.naturalHeight || 150;
    const echelle = LARGEUR_RENDU / largeur;
    const toile = document.createElement('canvas');
    toile.width = Math.round(largeur * echelle);
    toile.height = Math.round(hauteur * echelle);
    const contexte = toile.getContext('2d');
    if (!contexte) return undefined;
    contexte.drawImage(image, 0, 0, toile.width, toile.height);
    return toile.toDataURL('image/png');
  } catch {
    return undefined;
  }
}
