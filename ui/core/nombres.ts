// Nombres saisis (entier, montant, décimal) : lus depuis le texte tapé, affichés groupés par milliers.
import type { TypeChamp } from './types';

const ESPACES = /\s/g; // inclut les espaces insécables U+00A0 et U+202F

/**
 * Lecture d'un nombre tapé ; texte vide quand rien de numérique n'en sort. La partie décimale est
 * toujours lue, même pour un entier ou un montant : « 12,5 » vaut 12,5 (refusé ensuite par le
 * contrôle du champ), jamais 125.
 */
export function lireNombre(texte: string): number | '' {
  const compact = texte.replace(ESPACES, '').replace(',', '.');
  const garde = compact.replace(/[^0-9.-]/g, '');
  if (garde === '' || garde === '-' || garde === '.' || garde === '-.') return '';
  const valeur = Number(garde);
  return Number.isNaN(valeur) ? '' : valeur;
}

/** Vrai pour un entier ou un montant portant une partie décimale non nulle (« 12,00 » passe). */
export function decimalesRefusees(type: TypeChamp, nombre: number): boolean {
  return (type === 'entier' || type === 'montant') && !Number.isInteger(nombre);
}

/** Message d'un entier ou d'un montant saisi avec des décimales. */
export function messageDecimales(libelle: string): string {
  return `Le champ « ${libelle} » se saisit en unités entières, sans décimales.`;
}

/**
 * Plus grande valeur absolue admise : au-delà, les entiers ne sont plus exacts et s'écriraient
 * « 1e+21 ». Un nombre lu qui la dépasse est refusé.
 */
export const NOMBRE_MAX = Number.MAX_SAFE_INTEGER;

/** Vrai pour un nombre hors de l'intervalle des entiers exacts. */
export function horsLimites(nombre: number): boolean {
  return Math.abs(nombre) > NOMBRE_MAX;
}

/** Message d'un champ dont la valeur dépasse NOMBRE_MAX. */
export function messageHorsLimites(libelle: string): string {
  return `Le champ « ${libelle} » dépasse la valeur maximale admise (9 007 199 254 740 991).`;
}

// Chiffres, un signe en tête, une virgule ou un point décimal au plus (blancs déjà ôtés) :
// ni « 0x10 », ni « 1e5 », ni « Infinity ».
const FORME_NOMBRE = /^[+-]?(?:\d+(?:[.,]\d*)?|[.,]\d+)$/;

/** Texte lu strictement comme nombre (blancs ôtés, virgule ou point décimal) ; NaN sinon. */
export function lireNombreStrict(texte: string): number {
  const compact = texte.replace(ESPACES, '');
  return FORME_NOMBRE.test(compact) ? Number(compact.replace(',', '.')) : Number.NaN;
}

/** Valeur quelconque lue comme nombre (lecture stricte des textes) ; NaN sinon. */
export function versNombre(valeur: unknown): number {
  if (typeof valeur === 'number') return valeur;
  return typeof valeur === 'string' ? lireNombreStrict(valeur) : Number.NaN;
}

/** Valeur lue comme nombre, 0 quand elle est vide ou non numérique (formules, indicateurs). */
export function nombreOuZero(valeur: unknown): number {
  const nombre = versNombre(valeur);
  return Number.isFinite(nombre) ? nombre : 0;
}

/** Entier groupé par trois avec des espaces ordinaires, signe moins pour les négatifs. */
function grouperMilliers(entier: number): string {
  let chiffres = String(Math.abs(entier));
  if (Number.isSafeInteger(entier)) {
    // Par tranches plutôt que par expression régulière : 20 000 montants d'une liste le demandent.
    let fin = chiffres.length % 3 || 3;
    let groupe = chiffres.slice(0, fin);
    for (; fin < chiffres.length; fin += 3) groupe += ` ${chiffres.slice(fin, fin + 3)}`;
    chiffres = groupe;
  } else {
    chiffres = chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  }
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
  if (!Number.isFinite(nombre) || horsLimites(nombre)) return texte;
  // Décimales d'un montant refusé : montrées telles quelles plutôt que coupées en silence.
  if (type === 'decimal' || !Number.isInteger(nombre)) return FORMAT_DECIMAL.format(nombre);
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
