// Tri de la liste : nombres par soustraction, dates JJ/MM/AAAA dans l'ordre du calendrier,
// texte selon la collation française ; les égalités gardent l'ordre de chargement.
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { versNombre } from '../../../core/nombres';
import { estColonneMontant } from '../montants';

export type SensTri = 'asc' | 'desc';

export interface EtatTri {
  colonne: string;
  sens: SensTri;
}

const collation = new Intl.Collator('fr');
const MOTIF_DATE = /^(\d{2})\/(\d{2})\/(\d{4})$/;

function valeurNumerique(valeur: unknown): number {
  if (valeur === undefined || valeur === null || valeur === '') return 0;
  return versNombre(valeur);
}

function cleDate(valeur: unknown): string {
  const texte = valeur === undefined || valeur === null ? '' : String(valeur);
  const morceaux = MOTIF_DATE.exec(texte);
  return morceaux ? `${morceaux[3]}-${morceaux[2]}-${morceaux[1]}` : texte;
}

/**
 * Rang de chaque texte dans la collation française : seuls les textes distincts passent par le
 * collateur (une colonne de statuts ou de pays n'en a que quelques-uns), le tri compare ensuite des
 * nombres.
 */
function rangsCollation(textes: readonly string[]): Float64Array {
  const distincts = [...new Set(textes)].sort(collation.compare);
  const rangDe = new Map<string, number>();
  let rang = 0;
  distincts.forEach((t, i) => {
    // Deux écritures que le collateur tient pour égales (é composé ou non) gardent un même rang.
    if (i > 0 && collation.compare(distincts[i - 1]!, t) !== 0) rang = i;
    rangDe.set(t, rang);
  });
  return Float64Array.from(textes, (t) => rangDe.get(t)!);
}

/**
 * Fiches rangées selon une clé calculée une fois par fiche, rangée par position : on trie les
 * positions, chaque comparaison ne lit que deux cases de tableau. Stable, comme Array.prototype.sort.
 */
export function trierSelonCles<T, K>(
  fiches: readonly T[],
  cles: ArrayLike<K>,
  comparer: (a: K, b: K) => number,
): T[] {
  const positions = Array.from(fiches.keys()).sort((i, j) => comparer(cles[i]!, cles[j]!) || 0);
  return positions.map((i) => fiches[i]!);
}

const comparerTextes = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** Liste triée (copie) ; sans colonne de tri, l'ordre reçu (le plus récent d'abord) est gardé. */
export function trierFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  module: DefinitionModule,
  tri: EtatTri,
): T[] {
  if (tri.colonne === '') return fiches.slice();
  const facteur = tri.sens === 'asc' ? 1 : -1;
  const champ = module.champs.find((c) => c.cle === tri.colonne);
  const cle = tri.colonne;
  // Les égalités gardent l'ordre de chargement dans les deux sens (tri stable).
  if (champ && (estColonneMontant(champ) || champ.type === 'entier' || champ.type === 'decimal')) {
    const valeurs = Float64Array.from(fiches, (f) => valeurNumerique(f[cle]));
    return trierSelonCles(fiches, valeurs, (a, b) => {
      const ecart = facteur * (a - b);
      return Number.isNaN(ecart) ? 0 : ecart;
    });
  }
  if (champ?.type === 'date') {
    const valeurs = fiches.map((f) => cleDate(f[cle]));
    return trierSelonCles(fiches, valeurs, (a, b) => facteur * comparerTextes(a, b));
  }
  const rangs = rangsCollation(
    fiches.map((f) => (f[cle] === undefined || f[cle] === null ? '' : String(f[cle]))),
  );
  return trierSelonCles(fiches, rangs, (a, b) => facteur * (a - b));
}

/** Même colonne : le sens s'inverse ; autre colonne : elle devient la colonne de tri, croissante. */
export function basculerTri(actuel: EtatTri, colonne: string): EtatTri {
  if (actuel.colonne === colonne) return { colonne, sens: actuel.sens === 'asc' ? 'desc' : 'asc' };
  return { colonne, sens: 'asc' };
}

/** Tri de départ d'un module : celui du catalogue, décroissant quand il ne précise pas de sens. */
export function triParDefaut(module: DefinitionModule): EtatTri {
  const defaut = module.triDefaut as Partial<EtatTri> | undefined;
  return { colonne: defaut?.colonne ?? '', sens: defaut?.sens ?? 'desc' };
}
