// Frappe dans une date JJ/MM/AAAA déjà remplie : chaque segment se corrige sur place (sélection
// remplacée, effacement au milieu) sans que les chiffres glissent d'un segment à l'autre, et le
// curseur reste où la personne l'a mis.
import { masquerSaisieDate } from '../../core/dates';

export interface EtatSaisieDate {
  texte: string;
  curseur: number;
}

const LONGUEURS = [2, 2, 4];

/** Segments séparés par « / » quand chacun tient dans sa longueur ; null sinon. */
function segments(texte: string): string[] | null {
  const morceaux = texte.split('/').map((m) => m.replace(/\D/g, ''));
  if (morceaux.length > 3) return null;
  return morceaux.every((m, i) => m.length <= LONGUEURS[i]!) ? morceaux : null;
}

/**
 * Texte et curseur après une frappe. `brut` est la valeur de la zone après la frappe et `curseur`
 * la position que le navigateur y a laissée.
 */
export function editerSaisieDate(brut: string, curseur: number): EtatSaisieDate {
  const parSegments = segments(brut);
  // Un « - » annonce une date ISO tapée touche à touche : le masque la reconnaît.
  if (parSegments && brut.includes('/') && !brut.includes('-')) {
    // Segments gardés tels quels : seuls les caractères parasites disparaissent.
    const texte = parSegments.join('/');
    const avant = brut.slice(0, curseur).replace(/[^\d/]/g, '').length;
    return { texte, curseur: Math.min(avant, texte.length) };
  }
  // Saisie au fil des chiffres (ou collage) : masque, curseur après le même nombre de chiffres.
  const texte = masquerSaisieDate(brut);
  const chiffres = brut.slice(0, curseur).replace(/\D/g, '').length;
  if (texte !== masquerSaisieDate(brut.replace(/\D/g, '')) || chiffres === 0)
    return { texte, curseur: chiffres === 0 ? 0 : texte.length };
  let vus = 0;
  for (let i = 0; i < texte.length; i += 1) {
    if (/\d/.test(texte[i]!)) vus += 1;
    if (vus === chiffres) return { texte, curseur: i + 1 };
  }
  return { texte, curseur: texte.length };
}
