// Données d'un document A4 : la seule description d'un tableau rendue en PDF, en impression et
// dans le visualiseur. Trois constructeurs : fiche d'une fiche, liste avec totaux, fiche vierge.
import { premiereColonne } from '../core/catalogue';
import { formaterMontant, nombreOuZero } from '../core/nombres';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../core/types';
import { estColonneMontant } from '../core/montants';
import { texteValeur } from '../core/texteValeur';
import type { Structure } from '../core/structure';
import {
  type AlignementH,
  type Densite,
  type DispositionModule,
  LIGNE_ENTETE,
  type ReglageCellule,
  resoudreCellule,
} from './disposition';
import { GEOMETRIES, type Orientation } from './orientation';

export type TypeDocument = 'fiche' | 'liste' | 'vierge';

export interface DonneesDocument {
  titre: string;
  reference?: string;
  dateDocument: string;
  structure: Structure;
  entetes: string[];
  lignes: string[][];
  ligneTotaux?: string[];
  alignements?: AlignementH[];
  alignementsEntetes?: ReglageCellule[];
  alignementsCellules?: ReglageCellule[][];
  densiteTableau?: Densite;
  largeursColonnes?: string[];
  signable: boolean;
  orientation: Orientation;
  /** Genre du document : la fiche met ses colonnes de rubriques en gras dans l'aperçu. */
  type: TypeDocument;
}

/** Contexte commun des constructeurs : organisation, devise et date du jour. */
export interface ContexteDocument {
  structure: Structure;
  devise: string;
  dateDocument: string;
}

function champ(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}

/** Valeur de la première colonne de liste, sinon les 8 premiers caractères de l'id. */
export function referenceFiche(fiche: ValeursFiche, cle: string): string {
  const valeur = fiche[cle];
  if (valeur !== undefined && valeur !== null && String(valeur) !== '') return String(valeur);
  return String(fiche.id ?? '').slice(0, 8);
}

export function donneesFiche(
  module: DefinitionModule,
  fiche: ValeursFiche,
  orientation: Orientation,
  ctx: ContexteDocument,
): DonneesDocument {
  const paires = module.champs.map((c) => {
    const texte = estColonneMontant(c)
      ? formaterMontant(fiche[c.cle], ctx.devise)
      : String(fiche[c.cle] ?? '').trim();
    return [c.libelle, texte || '—'];
  });
  const commun = {
    titre: module.objetCentral,
    reference: referenceFiche(fiche, premiereColonne(module)),
    dateDocument: ctx.dateDocument,
    structure: ctx.structure,
    signable: true,
    orientation,
    densiteTableau: 'normal' as const,
    type: 'fiche' as const,
  };
  if (orientation === 'portrait') {
    return {
      ...commun,
      entetes: ['Rubrique', 'Information enregistrée'],
      lignes: paires,
      largeursColonnes: ['34%', '66%'],
      alignements: ['left', 'left'],
    };
  }
  const moitie = Math.ceil(paires.length / 2);
  const lignes = paires
    .slice(0, moitie)
    .map((gauche, i) => [...gauche, ...(paires[i + moitie] ?? ['', ''])]);
  return {
    ...commun,
    entetes: ['Rubrique', 'Information', 'Rubrique', 'Information'],
    lignes,
    largeursColonnes: ['19%', '31%', '19%', '31%'],
    alignements: ['left', 'left', 'left', 'left'],
  };
}

/** Colonnes d'une liste : celles du catalogue, complétées en paysage, coupées au maximum. */
export function colonnesListe(module: DefinitionModule, orientation: Orientation): string[] {
  const { maxColonnes } = GEOMETRIES[orientation];
  const colonnes = [...module.colonnes];
  if (orientation === 'landscape') {
    for (const c of module.champs) {
      if (colonnes.length >= maxColonnes) break;
      if (c.type !== 'textarea' && !colonnes.includes(c.cle)) colonnes.push(c.cle);
    }
  }
  return colonnes.slice(0, maxColonnes);
}

/**
 * Total d'une colonne de montant : les indicateurs du module qui la détaillent (entrées, sorties,
 * solde d'un budget), une ligne chacun, sinon la simple somme. Additionner entrées et sorties
 * ne donnerait aucun chiffre lisible.
 */
export function totalColonne(
  module: DefinitionModule,
  cle: string,
  fiches: readonly ValeursFiche[],
  devise: string,
): string {
  const detail = module.indicateurs.filter((ind) => ind.colonne === cle);
  if (detail.length > 0)
    return (
      detail
        // Espaces insécables dans le montant : une colonne étroite coupe après « : », jamais
        // au milieu d'un nombre.
        .map(
          (ind) =>
            `${ind.libelle} : ${formaterMontant(ind.formule(fiches), devise).replace(/ /g, '\u00a0')}`,
        )
        .join('\n')
    );
  return formaterMontant(
    fiches.reduce((s, f) => s + nombreOuZero(f[cle]), 0),
    devise,
  );
}

export function donneesListe(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  titre: string,
  orientation: Orientation,
  disposition: DispositionModule,
  ctx: ContexteDocument,
): DonneesDocument {
  const cles = colonnesListe(module, orientation);
  const champs = cles.map((cle) => champ(module, cle));
  const entetesResolues = cles.map((cle, i) =>
    resoudreCellule(disposition, LIGNE_ENTETE, cle, champs[i]?.type),
  );
  const montants = champs.map(estColonneMontant);
  let ligneTotaux: string[] | undefined;
  if (montants.some(Boolean) && fiches.length > 1) {
    ligneTotaux = cles.map((cle, i) =>
      montants[i] ? totalColonne(module, cle, fiches, ctx.devise) : '',
    );
    ligneTotaux[0] = `TOTAL (${fiches.length})`;
  }
  return {
    titre,
    reference: fiches.length === 1 ? referenceFiche(fiches[0], cles[0] ?? '') : undefined,
    dateDocument: ctx.dateDocument,
    structure: ctx.structure,
    entetes: cles.map((cle, i) => champs[i]?.libelle || cle),
    lignes: fiches.map((f) => cles.map((cle, i) => texteValeur(champs[i], f[cle], ctx.devise))),
    ligneTotaux,
    alignements: entetesResolues.map((r) => r.h),
    alignementsEntetes: entetesResolues,
    alignementsCellules: fiches.map((f) =>
      cles.map((cle, i) => resoudreCellule(disposition, String(f.id ?? ''), cle, champs[i]?.type)),
    ),
    densiteTableau: disposition.densiteGlobale,
    signable: true,
    orientation,
    type: 'liste',
  };
}

export function donneesVierge(
  module: DefinitionModule,
  orientation: Orientation,
  ctx: ContexteDocument,
): DonneesDocument {
  const champs = module.champs
    .filter((c) => c.type !== 'calcule')
    .slice(0, GEOMETRIES[orientation].maxChampsVierge);
  const entetes = ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'];
  const nbLignes = orientation === 'portrait' ? 12 : 10;
  return {
    titre: `Fiche de saisie vierge — ${module.nom}`,
    dateDocument: ctx.dateDocument,
    structure: ctx.structure,
    entetes,
    lignes: Array.from({ length: nbLignes }, (_, i) => [
      String(i + 1),
      ...champs.map(() => ''),
      '[ ]',
      '',
    ]),
    alignements: entetes.map(() => 'left'),
    densiteTableau: 'normal',
    signable: false,
    orientation,
    type: 'vierge',
  };
}
