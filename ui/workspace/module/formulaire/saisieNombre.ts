// Saisie d'un nombre : ce que la zone garde de la frappe, et la valeur stockée qui en sort.
import { lireNombre } from '../../../core/nombres';

/**
 * Texte tapé sans espaces, première virgule en point, seulement chiffres, signes moins et points :
 * les décimales d'un montant restent visibles pour que le contrôle les refuse.
 */
export function nettoyerSaisieNombre(texte: string): string {
  return texte
    .replace(/\s/g, '')
    .replace(',', '.')
    .replace(/[^0-9.-]/g, '');
}

/** Valeur stockée : le nombre quand il est fini, sinon texte vide. */
export function valeurSaisieNombre(texte: string): number | '' {
  const valeur = lireNombre(texte);
  return valeur === '' || !Number.isFinite(valeur) ? '' : valeur;
}
