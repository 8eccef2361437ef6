// Largeur des colonnes du tableau large selon ce qu'elles montrent : les montants, codes, dates,
// nombres et statuts prennent la largeur de leur plus long texte (jamais coupés) ; les textes libres
// se partagent le reste, au moins assez pour le plus long mot de leur en-tête, et s'abrègent.
import type { DefinitionChamp, ValeursFiche } from '../../../core/types';
import { estColonneMontant } from '../../../core/montants';
import { texteValeur } from '../../../core/texteValeur';

export type GenreColonne = 'montant' | 'code' | 'date' | 'nombre' | 'statut' | 'texte';

export interface LargeurColonne {
  genre: GenreColonne;
  /** Largeur fixe en px ; absente pour un texte libre, qui prend sa part du reste. */
  fixe?: number;
  /** Largeur sous laquelle la colonne ne descend pas (le cadre défile alors). */
  minimum: number;
}

/** Mesure d'un texte en px : `gras` pour les en-têtes. */
export type Mesure = (texte: string, gras: boolean) => number;

// Marges de cellule de la disposition par défaut (« normale », 12 px de chaque côté) et bordure.
const MARGE_CELLULE = 26;
const BADGE_EXEMPLE = 72; // badge « EXEMPLE » et son écart
const BADGE_STATUT = 26; // rembourrage du badge de statut
// Un texte libre s'abrège : 80 px lui suffisent, pour que montants, codes et dates tiennent à côté
// de la colonne « Actions » épinglée dès 1200 px de fenêtre (à 110 px, le dernier montant passait
// dessous).
const TEXTE_MINIMUM = 80;
const TEXTES_MESURES = 24;
// Plafond d'une colonne mesurée : une valeur démesurée (5 000 caractères sans espace) s'abrège dans
// sa colonne au lieu de pousser toutes les autres hors de l'écran ; la fiche la montre entière.
export const LARGEUR_MAXIMUM = 320; // seuls les plus longs textes d'une colonne sont mesurés

const CLE_CODE = /^(code|ref|reference|numero|num|matricule)(_|$)/i;

export function genreColonne(champ: DefinitionChamp | undefined, rang: number): GenreColonne {
  if (estColonneMontant(champ)) return 'montant';
  if (champ?.type === 'date') return 'date';
  if (champ?.type === 'entier' || champ?.type === 'decimal') return 'nombre';
  if (champ?.type === 'statut') return 'statut';
  if (rang === 0 || champ?.type === 'reference' || (champ && CLE_CODE.test(champ.cle)))
    return 'code';
  return 'texte';
}

/**
 * Les plus longs textes distincts (en caractères) d'une colonne, seuls candidats à la plus grande
 * largeur : à longueur égale, les premiers rencontrés. Rangés par longueur en un passage, sans trier
 * ni dédoublonner toute la colonne.
 */
function plusLongs(textes: Iterable<string>): string[] {
  const parLongueur: string[][] = [];
  for (const t of textes) {
    const groupe = parLongueur[t.length];
    if (groupe) groupe.push(t);
    else parLongueur[t.length] = [t];
  }
  const retenus = new Set<string>();
  for (let n = parLongueur.length - 1; n >= 0 && retenus.size < TEXTES_MESURES; n -= 1) {
    for (const t of parLongueur[n] ?? []) {
      retenus.add(t);
      if (retenus.size === TEXTES_MESURES) break;
    }
  }
  return [...retenus];
}

function plusLarge(textes: Iterable<string>, mesurer: Mesure, gras = false): number {
  return plusLongs(textes).reduce((max, t) => Math.max(max, mesurer(t, gras)), 0);
}

export function largeursColonnes(
  champs: readonly (DefinitionChamp | undefined)[],
  cles: readonly string[],
  fiches: readonly ValeursFiche[],
  devise: string,
  mesurer: Mesure,
): LargeurColonne[] {
  const exemples = fiches.some((f) => f.est_exemple === true);
  return champs.map((champ, rang) => {
    const genre = genreColonne(champ, rang);
    const entete = champ?.libelle || cles[rang] || '';
    // L'en-tête passe à la ligne entre les mots, jamais au milieu d'un mot.
    // (0,01 em d'espacement des lettres et l'arrondi du rendu : 4 % de marge.)
    const motEntete = plusLarge(entete.split(/\s+/), mesurer, true) * 1.04 + MARGE_CELLULE;
    if (genre === 'texte') {
      const minimum = Math.max(TEXTE_MINIMUM, Math.ceil(motEntete));
      return { genre, minimum };
    }
    let contenu: number;
    if (genre === 'statut' && champ && 'options' in champ)
      contenu = plusLarge(champ.options, mesurer) + BADGE_STATUT;
    else {
      const cle = champ?.cle ?? cles[rang] ?? '';
      const valeurs = fiches.map((f) => f[cle]);
      // Un montant mis en forme coûte : chaque valeur distincte ne l'est qu'une fois.
      const distinctes = estColonneMontant(champ) ? [...new Set(valeurs)] : valeurs;
      contenu = plusLarge(
        distinctes.map((v) => texteValeur(champ, v, devise)),
        mesurer,
      );
      if (rang === 0 && exemples) contenu += BADGE_EXEMPLE;
    }
    // 4 % de marge : le rendu final (chiffres tabulaires, lissage) dépasse parfois la mesure.
    const fixe = Math.ceil(
      Math.max(Math.min(contenu * 1.04 + MARGE_CELLULE, LARGEUR_MAXIMUM), motEntete),
    );
    return { genre, fixe, minimum: fixe };
  });
}

let contexteMesure: CanvasRenderingContext2D | null | undefined;

/**
 * Mesure par le moteur de rendu, dans la police des cellules ; à défaut (pas de canevas), une
 * estimation large de 0,62 em par caractère.
 */
export function mesureTexte(taillePx: number, famille: string): Mesure {
  if (contexteMesure === undefined) {
    try {
      contexteMesure = document.createElement('canvas').getContext('2d') ?? null;
    } catch {
      contexteMesure = null;
    }
  }
  const contexte = contexteMesure;
  return (texte, gras) => {
    if (!contexte) return texte.length * taillePx * 0.62;
    contexte.font = `${gras ? 600 : 400} ${taillePx}px ${famille}`;
    return contexte.measureText(texte).width;
  };
}
