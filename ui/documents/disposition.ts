// Préférences de mise en page des tableaux, par module : alignements horizontal et vertical,
// marges des colonnes et des cellules, densité du tableau. Appliquées à l'identique à l'écran,
// dans l'aperçu A4, à l'impression et dans le PDF.
import { ecrirePreferenceJson, lirePreferenceJson } from '../core/plateforme/preferences';
import type { TypeChamp } from '../core/types';

export type AlignementH = 'left' | 'center' | 'right';
export type AlignementV = 'top' | 'middle' | 'bottom';
export type Densite = 'compact' | 'normal' | 'confort';

export interface ReglageCellule {
  h?: AlignementH;
  v?: AlignementV;
  pad?: Densite;
}

export interface DispositionModule {
  densiteGlobale: Densite;
  colonnes: Record<string, ReglageCellule>;
  cellules: Record<string, ReglageCellule>;
}

export interface CelluleResolue {
  h: AlignementH;
  v: AlignementV;
  pad: Densite;
}

export const CLE_DISPOSITION = 'tolvex-table-align-v1';
export const LIGNE_ENTETE = '__header__';

const H: readonly string[] = ['left', 'center', 'right'];
const V: readonly string[] = ['top', 'middle', 'bottom'];
const DENSITES: readonly string[] = ['compact', 'normal', 'confort'];

/** Marges des préréglages : écran, aperçu et impression (vertical horizontal), PDF en points. */
export const MARGES: Readonly<Record<Densite, { css: string; pdfH: number; pdfV: number }>> = {
  compact: { css: '6px 9px', pdfH: 3.5, pdfV: 3 },
  normal: { css: '10px 12px', pdfH: 5, pdfV: 4.8 },
  confort: { css: '14px 16px', pdfH: 7.5, pdfV: 7.2 },
};

/** Marge horizontale du PDF : en portrait, 0,5 pt de moins sans descendre sous 3,5 pt. */
export function margeHorizontalePdf(densite: Densite, portrait: boolean): number {
  const marge = MARGES[densite].pdfH;
  return portrait ? Math.max(3.5, marge - 0.5) : marge;
}

export function dispositionParDefaut(): DispositionModule {
  return { densiteGlobale: 'normal', colonnes: {}, cellules: {} };
}

function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}

function assainirReglage(brut: unknown): ReglageCellule | null {
  if (!estObjet(brut)) return null;
  const reglage: ReglageCellule = {};
  if (typeof brut.h === 'string' && H.includes(brut.h)) reglage.h = brut.h as AlignementH;
  if (typeof brut.v === 'string' && V.includes(brut.v)) reglage.v = brut.v as AlignementV;
  if (typeof brut.pad === 'string' && DENSITES.includes(brut.pad))
    reglage.pad = brut.pad as Densite;
  return Object.keys(reglage).length > 0 ? reglage : null;
}

function assainirTable(brut: unknown): Record<string, ReglageCellule> {
  const table: Record<string, ReglageCellule> = {};
  if (!estObjet(brut)) return table;
  for (const [cle, valeur] of Object.entries(brut)) {
    const reglage = assainirReglage(valeur);
    if (reglage) table[cle] = reglage;
  }
  return table;
}

export function assainirDisposition(brut: unknown): DispositionModule {
  if (!estObjet(brut)) return dispositionParDefaut();
  return {
    densiteGlobale:
      typeof brut.densiteGlobale === 'string' && DENSITES.includes(brut.densiteGlobale)
        ? (brut.densiteGlobale as Densite)
        : 'normal',
    colonnes: assainirTable(brut.colonnes),
    cellules: assainirTable(brut.cellules),
  };
}

function lireTout(): Record<string, DispositionModule> {
  const brut = lirePreferenceJson(CLE_DISPOSITION);
  if (!estObjet(brut)) return {};
  const tout: Record<string, DispositionModule> = {};
  for (const [moduleId, valeur] of Object.entries(brut))
    tout[moduleId] = assainirDisposition(valeur);
  return tout;
}

export function lireDisposition(moduleId: string): DispositionModule {
  return lireTout()[moduleId] ?? dispositionParDefaut();
}

export function memoriserDisposition(moduleId: string, disposition: unknown): DispositionModule {
  const propre = assainirDisposition(disposition);
  ecrirePreferenceJson(CLE_DISPOSITION, { ...lireTout(), [moduleId]: propre });
  return propre;
}

/** Nombre de réglages personnalisés, affiché après « Alignement ». */
export function nombreReglages(disposition: DispositionModule): number {
  return (
    Object.keys(disposition.cellules).length +
    Object.keys(disposition.colonnes).length +
    (disposition.densiteGlobale === 'normal' ? 0 : 1)
  );
}

const MOTS_CALCULE_DROITE =
  /total|reste|valeur|montant|cout|recette|solde|net|brut|prix|part|ecart|arriere|avance|moyenne|note|taux|qte|quantite|nb|nombre/;
const MOTS_DROITE =
  /montant|prix|total|reste|solde|tarif|cout|recette|salaire|frais|ecolage|acompte|versement|qte|quantite|moyenne/;
const DEBUTS_CENTRE =
  /^(code|ref|reference|numero|num|matricule|immatriculation|prefixe|identifiant|id\b)/;
const MOTS_CENTRE = /date|statut|etat/;

export function alignementParDefaut(cle: string, type: TypeChamp | undefined): AlignementH {
  const c = cle.toLowerCase();
  if (type === 'montant' || type === 'decimal' || type === 'entier') return 'right';
  if (type === 'calcule' ? MOTS_CALCULE_DROITE.test(c) : MOTS_DROITE.test(c)) return 'right';
  if (type === 'date' || type === 'statut') return 'center';
  if (DEBUTS_CENTRE.test(c.trim()) || MOTS_CENTRE.test(c)) return 'center';
  return 'left';
}

export function cleCellule(ligneId: string, colonne: string): string {
  return `${ligneId}::${colonne}`;
}

export function resoudreCellule(
  disposition: DispositionModule,
  ligneId: string,
  colonne: string,
  type: TypeChamp | undefined,
): CelluleResolue {
  const cellule = disposition.cellules[cleCellule(ligneId, colonne)] ?? {};
  const col = disposition.colonnes[colonne] ?? {};
  return {
    h: cellule.h ?? col.h ?? alignementParDefaut(colonne, type),
    v: cellule.v ?? col.v ?? 'middle',
    pad: cellule.pad ?? col.pad ?? disposition.densiteGlobale ?? 'normal',
  };
}

/** Style d'écran d'une cellule résolue (liste, aperçu). */
export function styleCellule(c: CelluleResolue): Record<string, string> {
  return { textAlign: c.h, verticalAlign: c.v, padding: MARGES[c.pad].css };
}

export type PorteeAlignement = 'cellule' | 'colonne';

export interface CelluleChoisie {
  ligneId: string;
  colonne: string;
  portee: PorteeAlignement;
}

/**
 * Un changement de la barre d'alignement : fusionné dans le réglage de la colonne ou de la cellule
 * choisie ; sans cellule choisie, seule la marge compte (densité du tableau).
 */
export function appliquerChangement(
  disposition: DispositionModule,
  choix: CelluleChoisie | null,
  changement: ReglageCellule,
): DispositionModule | null {
  if (!choix) {
    if (!changement.pad) return null;
    return { ...disposition, densiteGlobale: changement.pad };
  }
  if (choix.portee === 'colonne') {
    const ancien = disposition.colonnes[choix.colonne] ?? {};
    return {
      ...disposition,
      colonnes: { ...disposition.colonnes, [choix.colonne]: { ...ancien, ...changement } },
    };
  }
  const cle = cleCellule(choix.ligneId, choix.colonne);
  const ancien = disposition.cellules[cle] ?? {};
  return {
    ...disposition,
    cellules: { ...disposition.cellules, [cle]: { ...ancien, ...changement } },
  };
}
