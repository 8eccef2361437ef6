// Nombres saisis (entier, montant, décimal) : lus depuis le texte tapé, affichés groupés par milliers.
import type { TypeChamp } from './types';

const ESPACES = /\s/g; // inclut les espaces insécables U+00A0 et U+202F

/** Lecture d'un nombre tapé ; texte vide quand rien de numérique n'en sort. */
export function lireNombre(texte: string, decimal = false): number | '' {
  const compact = texte.replace(ESPACES, '').replace(',', '.');
  const garde = compact.replace(decimal ? /[^0-9.-]/g : /[^0-9-]/g, '');
  if (garde === '' || garde === '-' || garde === '.' || garde === '-.') return '';
  const valeur = Number(garde);
  return Number.isNaN(valeur) ? '' : valeur;
}

/** Valeur quelconque lue comme nombre (espaces ôtés, première virgule en point) ; NaN sinon. */
export function versNombre(valeur: unknown): number {
  if (typeof valeur === 'number') return valeur;
  if (typeof valeur !== 'string') return Number.NaN;
  const compact = valeur.replace(ESPACES, '').replace(',', '.');
  return compact === '' ? Number.NaN : Number(compact);
}

/** Valeur lue comme nombre, 0 quand elle est vide ou non numérique (formules, indicateurs). */
export function nombreOuZero(valeur: unknown): number {
  const nombre = versNombre(valeur);
  return Number.isFinite(nombre) ? nombre : 0;
}

/** Entier groupé par trois avec des espaces ordinaires, signe moins pour les négatifs. */
function grouperMilliers(entier: number): string {
  const chiffres = String(Math.abs(entier)).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return entier < 0 ? `-${chiffres}` : chiffres;
}

const FORMAT_DECIMAL = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 4 });

/** Texte d'une saisie numérique : brut pendant l'édition, groupé par milliers sinon. */
export function formaterSaisieNombre(valeur: unknown, type: TypeChamp, enEdition: boolean): string {
  if (valeur === null || valeur === undefined) return '';
  const texte = String(valeur);
  if (texte.trim() === '') return '';
  if (enEdition) return texte;
  const nombre = versNombre(valeur);
  if (!Number.isFinite(nombre)) return texte;
  if (type === 'decimal') return FORMAT_DECIMAL.format(nombre);
  return grouperMilliers(Math.trunc(nombre));
}

/** Texte d'un montant partout où il s'affiche : arrondi à l'unité, groupé, suivi de la devise. */
export function formaterMontant(valeur: unknown, devise = 'FCFA'): string {
  const nombre = nombreOuZero(valeur);
  return `${grouperMilliers(Math.round(nombre))} ${devise}`;
}

/** Compte affiché (« 10 047 éléments ») : entier groupé par milliers comme les montants. */
export function formaterCompte(n: number): string {
  return grouperMilliers(Math.round(n));
}
