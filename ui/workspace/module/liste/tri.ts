// Tri de la liste : nombres par soustraction, dates JJ/MM/AAAA dans l'ordre du calendrier,
// texte selon la collation française ; les égalités gardent l'ordre de chargement.
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { versNombre } from '../../../core/nombres';
import { estColonneMontant } from '../../../core/montants';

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

function cleDate(texte: string): string {
  const morceaux = MOTIF_DATE.exec(texte);
  return morceaux ? `${morceaux[3]}-${morceaux[2]}-${morceaux[1]}` : texte;
}

/**
 * Rang de chaque texte, ordonné par `comparer` sur sa clé : seuls les textes distincts sont
 * comparés (une colonne de statuts, de pays ou de dates n'en a que quelques centaines), le tri
 * compare ensuite des nombres. Deux clés que `comparer` tient pour égales (é composé ou non) ont
 * le même rang.
 */
function rangs(
  textes: readonly string[],
  comparer: (a: string, b: string) => number,
  cleDe: (texte: string) => string = (t) => t,
): Float64Array {
  const distincts = Array.from(new Set(textes), (t) => ({ t, cle: cleDe(t) })).sort((a, b) =>
    comparer(a.cle, b.cle),
  );
  const rangDe = new Map<string, number>();
  let rang = 0;
  distincts.forEach(({ t, cle }, i) => {
    if (i > 0 && comparer(distincts[i - 1]!.cle, cle) !== 0) rang = i;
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
  const textes = fiches.map((f) => (f[cle] === undefined || f[cle] === null ? '' : String(f[cle])));
  const ordre =
    champ?.type === 'date'
      ? rangs(textes, comparerTextes, cleDate)
      : rangs(textes, collation.compare);
  return trierSelonCles(fiches, ordre, (a, b) => facteur * (a - b));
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
