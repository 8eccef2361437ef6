// Saisie d'un nombre : ce que la zone garde de la frappe, et la valeur stockée qui en sort.
import { lireNombre } from '../../../core/nombres';

/** Texte tapé sans espaces, première virgule en point, seulement chiffres, signes moins (et points en décimal). */
export function nettoyerSaisieNombre(texte: string, decimal: boolean): string {
  return texte
    .replace(/\s/g, '')
    .replace(',', '.')
    .replace(decimal ? /[^0-9.-]/g : /[^0-9-]/g, '');
}

/** Valeur stockée : le nombre quand il est fini, sinon texte vide. */
export function valeurSaisieNombre(texte: string, decimal: boolean): number | '' {
  const valeur = lireNombre(texte, decimal);
  return valeur === '' || !Number.isFinite(valeur) ? '' : valeur;
}
