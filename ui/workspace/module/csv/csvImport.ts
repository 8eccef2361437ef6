// Lecture d'un fichier CSV importé : décodage, enregistrements (RFC 4180 : une valeur entre
// guillemets peut tenir sur plusieurs lignes), séparateur, correspondance des colonnes et contrôle
// de chaque ligne comme le formulaire le fait. Tout est lu et contrôlé avant la moindre écriture.
import { appliquerCalcules } from '../../../core/catalogue';
import { dateImportee, validerDateFr } from '../../../core/dates';
import { horsLimites, lireNombreStrict } from '../../../core/nombres';
import { normaliserRecherche } from '../../../core/recherche';
import { texteErreur } from '../../../core/resultat';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { champsAffiches, validerChamps } from '../formulaire/validation';
import { retirerNeutralisation } from './formules';

export const MESSAGE_CSV_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_CSV_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const MESSAGE_CSV_SANS_COLONNE =
  'Aucune colonne du fichier CSV ne correspond aux champs de ce module : rien n’a été importé.';

/** Texte du fichier : UTF-8 quand les octets en sont, sinon Windows-1252 (tableurs Windows). */
export function decoderCsv(octets: Uint8Array): { texte: string; windows1252: boolean } {
  try {
    return { texte: new TextDecoder('utf-8', { fatal: true }).decode(octets), windows1252: false };
  } catch {
    return { texte: new TextDecoder('windows-1252').decode(octets), windows1252: true };
  }
}

/** Un enregistrement du fichier et le numéro de la ligne où il commence (à partir de 1). */
export interface EnregistrementCsv {
  numero: number;
  cellules: string[];
  /** Aucun caractère hors blancs : ligne blanche, écartée sans mention. */
  blanc: boolean;
}

/** « ; » dès que la première ligne non blanche en contient un, « , » sinon. */
export function separateurCsv(texte: string): string {
  const entete = texte.split('\n').find((l) => l.trim() !== '') ?? '';
  return entete.includes(';') ? ';' : ',';
}

/**
 * Découpe tout le texte en enregistrements, caractère par caractère. Entre guillemets, deux
 * guillemets donnent un guillemet et les fins de ligne sont gardées ; un guillemet ouvre une partie
 * entre guillemets où qu'il soit dans la cellule. Les blancs hors guillemets autour d'une cellule
 * sont ôtés, jamais ceux d'entre guillemets. Rejette un guillemet resté ouvert en fin de fichier.
 */
export function lireEnregistrementsCsv(texte: string, separateur: string): EnregistrementCsv[] {
  const source = texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
  const enregistrements: EnregistrementCsv[] = [];
  let cellules: string[] = [];
  let courante = '';
  // Bornes, dans `courante`, du texte pris entre guillemets (-1 : aucun guillemet).
  let debutCite = -1;
  let finCite = -1;
  let entreGuillemets = false;
  let ligne = 1;
  let debut = 1;
  let visible = false;

  const finirCellule = () => {
    cellules.push(
      debutCite < 0
        ? courante.trim()
        : courante.slice(0, debutCite).trimStart() +
            courante.slice(debutCite, finCite) +
            courante.slice(finCite).trimEnd(),
    );
    courante = '';
    debutCite = -1;
    finCite = -1;
  };
  const finirEnregistrement = () => {
    finirCellule();
    enregistrements.push({ numero: debut, cellules, blanc: !visible });
    cellules = [];
    visible = false;
  };

  for (let i = 0; i < source.length; i += 1) {
    const c = source[i]!;
    if (entreGuillemets) {
      if (c === '"') {
        if (source[i + 1] === '"') {
          courante += '"';
          i += 1;
        } else {
          entreGuillemets = false;
          finCite = courante.length;
        }
      } else {
        if (c === '\n') ligne += 1;
        courante += c;
      }
    } else if (c === '"') {
      entreGuillemets = true;
      visible = true;
      if (debutCite < 0) debutCite = courante.length;
    } else if (c === separateur) {
      visible = true;
      finirCellule();
    } else if (c === '\n' || (c === '\r' && source[i + 1] === '\n')) {
      if (c === '\r') i += 1;
      finirEnregistrement();
      ligne += 1;
      debut = ligne;
    } else {
      if (c.trim() !== '') visible = true;
      courante += c;
    }
  }
  if (entreGuillemets) throw new Error(`guillemet ouvert à la ligne ${debut} et jamais refermé.`);
  finirEnregistrement();
  return enregistrements;
}

/** Champ de chaque colonne d'en-tête, reconnu par sa clé ou son libellé (casse ignorée, accents non). */
export function correspondanceColonnes(
  entetes: readonly string[],
  module: DefinitionModule,
): (DefinitionChamp | undefined)[] {
  return entetes.map((entete) => {
    const cherche = retirerNeutralisation(entete).toLowerCase();
    return module.champs.find(
      (c) => c.cle.toLowerCase() === cherche || c.libelle.toLowerCase() === cherche,
    );
  });
}

/**
 * Nombre d'une cellule importée : chiffres, blancs, un signe, une virgule ou un point décimal.
 * Vide : valeur vide. Rend une explication pour un texte qui n'est pas un nombre ou un nombre
 * au-delà des entiers exacts.
 */
export function lireNombreImport(cellule: string): { valeur: number | '' } | { erreur: string } {
  if (cellule.trim() === '') return { valeur: '' };
  const nombre = lireNombreStrict(cellule);
  if (!Number.isFinite(nombre)) return { erreur: `« ${cellule.trim()} » n'est pas un nombre` };
  if (horsLimites(nombre)) return { erreur: 'valeur au-delà de 9 007 199 254 740 991' };
  return { valeur: nombre };
}

const GENRES_NUMERIQUES = new Set(['entier', 'decimal', 'montant']);

/**
 * Valeur d'une cellule pour son champ : nombre lu, date ramenée à JJ/MM/AAAA (année à deux
 * chiffres comprise), choix ramené à l'option de la liste qui ne diffère que par la casse ou les
 * accents ; sinon l'explication du refus.
 */
export function valeurCelluleCsv(
  champ: DefinitionChamp,
  cellule: string,
): { valeur: unknown } | { erreur: string } {
  if (GENRES_NUMERIQUES.has(champ.type)) return lireNombreImport(cellule);
  const texte = cellule.trim();
  if (texte === '') return { valeur: cellule };
  if (champ.type === 'date') {
    const date = dateImportee(texte);
    const controle = validerDateFr(date);
    return controle.valide ? { valeur: date } : { erreur: controle.erreur };
  }
  if (champ.type === 'select' || champ.type === 'statut') {
    const cherche = normaliserRecherche(texte);
    const option = champ.options.find((o) => normaliserRecherche(o) === cherche);
    return option !== undefined
      ? { valeur: option }
      : { erreur: `« ${texte} » ne fait pas partie de la liste (${champ.options.join(', ')})` };
  }
  return {
    valeur: 'normaliser' in champ && champ.normaliser ? champ.normaliser(cellule) : cellule,
  };
}

/**
 * Valeurs de la fiche d'une ligne : colonnes reconnues atteintes par la ligne (la dernière gagne),
 * valeurs automatiques des champs restés vides, puis champs calculés ; enfin le contrôle du
 * formulaire (obligatoires, négatifs, décimales d'un montant). Une ligne fautive est refusée avec
 * la raison de chaque défaut.
 */
export function valeursLigneCsv(
  module: DefinitionModule,
  cellules: readonly string[],
  correspondance: readonly (DefinitionChamp | undefined)[],
): { valeurs: ValeursFiche } | { raisons: string[] } {
  const valeurs: ValeursFiche = {};
  const raisons: string[] = [];
  correspondance.forEach((champ, i) => {
    if (!champ || i >= cellules.length) return;
    const lue = valeurCelluleCsv(champ, retirerNeutralisation(cellules[i]!));
    if ('erreur' in lue) raisons.push(`« ${champ.libelle} » : ${lue.erreur}`);
    else valeurs[champ.cle] = lue.valeur;
  });
  if (raisons.length > 0) return { raisons };
  for (const champ of module.champs) {
    if (champ.type === 'calcule' || !champ.auto) continue;
    const actuelle = valeurs[champ.cle];
    if (actuelle === undefined || actuelle === null || actuelle === '')
      valeurs[champ.cle] = champ.auto();
  }
  // Ordre du catalogue pour les clés : la clé d'affichage suit l'ordre des champs.
  const ordonnees: ValeursFiche = {};
  for (const champ of module.champs)
    if (champ.cle in valeurs) ordonnees[champ.cle] = valeurs[champ.cle];
  const completes = appliquerCalcules(module, ordonnees);
  const erreurs = Object.values(validerChamps(champsAffiches(module.champs, completes), completes));
  if (erreurs.length > 0) return { raisons: erreurs };
  return { valeurs: { ...completes, est_exemple: false } };
}

export interface LigneIgnoree {
  numero: number;
  raison: string;
}

export type AnalyseCsv =
  | {
      ok: true;
      valeurs: ValeursFiche[];
      ignorees: LigneIgnoree[];
      /** En-têtes qu'aucun champ du module ne reconnaît : leurs colonnes sont ignorées. */
      inconnues: string[];
    }
  | { ok: false; message: string };

/**
 * Lit et contrôle tout le fichier sans rien écrire : fiches à créer, dans l'ordre du fichier, et
 * lignes écartées avec leur numéro et leur raison (ligne vide, nombre ou date invalide).
 */
export function analyserCsv(texte: string, module: DefinitionModule): AnalyseCsv {
  let enregistrements: EnregistrementCsv[];
  try {
    enregistrements = lireEnregistrementsCsv(texte, separateurCsv(texte)).filter((e) => !e.blanc);
  } catch (erreur) {
    return { ok: false, message: `Impossible de lire ce fichier CSV : ${texteErreur(erreur)}` };
  }
  if (enregistrements.length < 2) return { ok: false, message: MESSAGE_CSV_VIDE };
  const [entete, ...lignes] = enregistrements;
  const correspondance = correspondanceColonnes(entete!.cellules, module);
  if (correspondance.every((c) => c === undefined))
    return { ok: false, message: MESSAGE_CSV_SANS_COLONNE };

  const inconnues = entete!.cellules.filter((e, i) => e !== '' && correspondance[i] === undefined);
  const valeurs: ValeursFiche[] = [];
  const ignorees: LigneIgnoree[] = [];
  for (const { numero, cellules } of lignes) {
    if (cellules.every((c) => c === '')) {
      ignorees.push({ numero, raison: 'ligne vide' });
      continue;
    }
    const lue = valeursLigneCsv(module, cellules, correspondance);
    if ('raisons' in lue) ignorees.push({ numero, raison: lue.raisons.join(' ; ') });
    else valeurs.push(lue.valeurs);
  }
  return { ok: true, valeurs, ignorees, inconnues };
}

/** Phrase des colonnes ignorées, nommées. */
export function texteColonnesInconnues(inconnues: readonly string[]): string {
  if (inconnues.length === 0) return '';
  return `Colonne(s) non reconnue(s), ignorée(s) : ${inconnues.map((c) => `« ${c} »`).join(', ')}.`;
}

const DETAILS_MAX = 10;

/** Phrase des lignes écartées : les dix premières en détail, puis leur nombre restant. */
export function texteLignesIgnorees(ignorees: readonly LigneIgnoree[]): string {
  if (ignorees.length === 0) return '';
  const details = ignorees
    .slice(0, DETAILS_MAX)
    .map((l) => `ligne ${l.numero} (${l.raison})`)
    .join(', ');
  const reste = ignorees.length - DETAILS_MAX;
  return `${ignorees.length} ligne(s) ignorée(s) : ${details}${reste > 0 ? `, et ${reste} autre(s)` : ''}.`;
}
