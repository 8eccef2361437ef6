// Lecture du journal à l'écran : filtres (utilisateur, action, module, dates), regroupement des
// entrées d'un même import en une ligne, pages de 50 lignes, la plus récente d'abord, et nom
// lisible d'une cible et d'une anomalie. La chaîne garde une entrée par fiche.
import { moduleParTable } from '../../core/catalogue';
import { validerDateFr } from '../../core/dates';
import type { ValeursFiche } from '../../core/types';
import type { EntreeJournal } from '../../store/journal';

export const LIGNES_PAR_PAGE = 50;

export interface FiltresJournal {
  utilisateur: string;
  action: string;
  /** `table` du module, vide pour tous. */
  table: string;
  /** Bornes incluses (jour UTC de l'horodatage), en JJ/MM/AAAA telles que tapées : une date
   * incomplète ou fausse ne borne rien. */
  du: string;
  au: string;
}

export const FILTRES_VIDES: FiltresJournal = {
  utilisateur: '',
  action: '',
  table: '',
  du: '',
  au: '',
};

/** Table visée par une entrée (« table:id » ou la table seule), vide sinon. */
export function tableCible(cible: string): string {
  const deux = cible.indexOf(':');
  return deux < 0 ? cible : cible.slice(0, deux);
}

/** Jour AAAA-MM-JJ d'une borne JJ/MM/AAAA, vide tant qu'elle n'est pas une date complète. */
function borne(texte: string): string {
  const controle = validerDateFr(texte);
  return controle.valide ? (controle.iso ?? '') : '';
}

export function filtrerJournal(
  entrees: readonly EntreeJournal[],
  filtres: FiltresJournal,
): EntreeJournal[] {
  const f = { ...filtres, du: borne(filtres.du), au: borne(filtres.au) };
  return entrees.filter((e) => {
    const jour = e.horodatage.slice(0, 10);
    return (
      (f.utilisateur === '' || e.utilisateur.toLowerCase() === f.utilisateur.toLowerCase()) &&
      (f.action === '' || e.action === f.action) &&
      (f.table === '' || tableCible(e.cible) === f.table) &&
      (f.du === '' || jour >= f.du) &&
      (f.au === '' || jour <= f.au)
    );
  });
}

/** Ligne affichée : une entrée, ou les entrées d'un import écrites d'un seul lot. */
export type LigneJournal =
  | { genre: 'entree'; entree: EntreeJournal }
  | { genre: 'lot'; entrees: EntreeJournal[] };

/** Entrées d'un même lot : même utilisateur, même action, même table, à moins d'une seconde. */
const ECART_LOT_MS = 1000;

function memeLot(a: EntreeJournal, b: EntreeJournal): boolean {
  return (
    a.utilisateur === b.utilisateur &&
    a.action === b.action &&
    (a.action === 'CREATION' || a.action === 'MODIFICATION') &&
    tableCible(a.cible) === tableCible(b.cible) &&
    Math.abs(Date.parse(a.horodatage) - Date.parse(b.horodatage)) < ECART_LOT_MS
  );
}

/**
 * Lignes de l'écran, la plus récente d'abord : les entrées consécutives d'un lot (au moins trois,
 * pour qu'un enregistrement isolé reste une ligne) sont regroupées.
 */
export function lignesJournal(entrees: readonly EntreeJournal[]): LigneJournal[] {
  const lignes: LigneJournal[] = [];
  let lot: EntreeJournal[] = [];
  const vider = () => {
    if (lot.length >= 3) lignes.push({ genre: 'lot', entrees: lot });
    else for (const entree of lot) lignes.push({ genre: 'entree', entree });
    lot = [];
  };
  for (let i = entrees.length - 1; i >= 0; i -= 1) {
    const entree = entrees[i]!;
    if (lot.length > 0 && !memeLot(lot[lot.length - 1]!, entree)) vider();
    lot.push(entree);
  }
  vider();
  return lignes;
}

export function nombrePages(lignes: number): number {
  return Math.max(1, Math.ceil(lignes / LIGNES_PAR_PAGE));
}

export function pageJournal<T>(lignes: readonly T[], page: number): T[] {
  const debut = (Math.min(Math.max(page, 1), nombrePages(lignes.length)) - 1) * LIGNES_PAR_PAGE;
  return lignes.slice(debut, debut + LIGNES_PAR_PAGE);
}

/** Texte d'un champ de l'entrée quand il existe et n'est pas vide. */
function champTexte(entree: EntreeJournal, cle: string): string {
  const valeur = (entree as unknown as Record<string, unknown>)[cle];
  return typeof valeur === 'string' ? valeur.trim() : '';
}

/**
 * Cible lisible : « Module — code ». Le code porté par l'entrée d'abord, sinon celui de la fiche
 * retrouvée par son id ; une fiche introuvable (supprimée) est dite telle. Une cible qui n'est pas
 * celle d'une fiche reste telle quelle.
 */
export function libelleCible(
  entree: EntreeJournal,
  codeDeFiche: (table: string, id: string) => string | undefined,
): string {
  const table = tableCible(entree.cible);
  const module = moduleParTable(table);
  if (!module) return entree.cible;
  const id = entree.cible.slice(table.length + 1);
  if (id === '') return module.nom;
  const code = champTexte(entree, 'code') || codeDeFiche(table, id);
  return `${module.nom} — ${code ?? 'fiche supprimée'}`;
}

/** Codes des fiches par table et id, pour nommer les cibles. */
export function indexCodes(
  tables: Readonly<Record<string, readonly ValeursFiche[]>>,
  cle: (fiche: ValeursFiche) => string,
): (table: string, id: string) => string | undefined {
  const parTable = new Map<string, Map<string, string>>();
  return (table, id) => {
    let index = parTable.get(table);
    if (!index) {
      index = new Map((tables[table] ?? []).map((f) => [String(f.id), cle(f)]));
      parTable.set(table, index);
    }
    return index.get(id);
  };
}

/** « AAAA-MM-JJ HH:MM:SS » depuis l'horodatage ISO. */
export function horodatageAffiche(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

/** Anomalie nommée par sa date, son utilisateur et sa cible, avec son rang dans la chaîne. */
export function texteAnomalie(entree: EntreeJournal, rang: number): string {
  return `Anomalie détectée : l'entrée du ${horodatageAffiche(entree.horodatage)} UTC (${entree.utilisateur}, ${entree.action} sur ${entree.cible}, rang ${rang + 1}) ne correspond plus à la chaîne SHA-256 : elle a été modifiée, ou une entrée précédente a été retirée.`;
}
