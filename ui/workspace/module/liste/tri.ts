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

function comparerTextes(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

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
  // Clés calculées une fois par fiche : la comparaison reste légère sur 20 000 fiches.
  let comparer: (a: T, b: T) => number;
  if (champ && (estColonneMontant(champ) || champ.type === 'entier' || champ.type === 'decimal')) {
    const valeurs = new Map(fiches.map((f) => [f, valeurNumerique(f[cle])]));
    comparer = (a, b) => {
      const ecart = valeurs.get(a)! - valeurs.get(b)!;
      return Number.isNaN(ecart) ? 0 : ecart;
    };
  } else if (champ?.type === 'date') {
    const valeurs = new Map(fiches.map((f) => [f, cleDate(f[cle])]));
    comparer = (a, b) => comparerTextes(valeurs.get(a)!, valeurs.get(b)!);
  } else {
    const valeurs = new Map(
      fiches.map((f) => [f, f[cle] === undefined || f[cle] === null ? '' : String(f[cle])]),
    );
    comparer = (a, b) => collation.compare(valeurs.get(a)!, valeurs.get(b)!);
  }
  // Array.prototype.sort est stable : les égalités gardent l'ordre de chargement dans les deux sens.
  return fiches.slice().sort((a, b) => facteur * comparer(a, b) || 0);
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
