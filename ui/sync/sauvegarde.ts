// Sauvegarde chiffrée : contenu (paramètres et cinq tables), fichier krn-sauvegarde-<ms>.tolvex.json
// écrit en parties, et restauration préparée entièrement (nature du fichier, déchiffrement,
// contrôle, résumé) avant d'ouvrir la transaction. Chaque export et restauration est journalisé.
import { MODULES } from '../core/catalogue';
import { enregistrerFichierParties, type ResultatFichier } from '../core/hote';
import { horodatageIso } from '../core/horodatage';
import { formatImageDataUrl } from '../core/imageDataUrl';
import { IDENTITE } from '../core/identite';
import type { Resultat } from '../core/resultat';
import type { Structure } from '../core/structure';
import type { ValeursFiche } from '../core/types';
import type { Progression } from '../store/ecriture-tranches';
import { ajouterJournal } from '../store/journal';
import {
  type ContenuRestaurable,
  restaurerSauvegarde,
  type TableRecue,
} from '../store/restauration';
import { lireTable } from '../store/tables';
import {
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  lireEnveloppe,
  partiesEnveloppe,
  refusIterations,
} from './chiffrement';
import { controlerStructure } from './controle-structure';
import { DerivationAnnulee } from './derivation';
import { defautTableRecue, estObjet } from './verification';

export const MESSAGE_RESTAURATION_REFUSEE =
  'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
/** Marque des sauvegardes planifiées dans les détails du journal. */
export const MARQUE_PLANIFIEE = 'planifiee=1';
export const MESSAGE_ANNULEE = "Opération annulée : rien n'a été modifié.";

const IMAGES_STRUCTURE = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;
const PREFIXE = IDENTITE.prefixeHwid.toLowerCase();

export function nomFichierSauvegarde(instantMs: number): string {
  return `${PREFIXE}-sauvegarde-${instantMs}.tolvex.json`;
}

/** Copie de sécurité prise juste avant une restauration, nommée par sa date locale. */
export function nomCopieSecurite(instant: Date): string {
  const d = (n: number) => String(n).padStart(2, '0');
  const date = `${instant.getFullYear()}-${d(instant.getMonth() + 1)}-${d(instant.getDate())}`;
  return `${PREFIXE}-copie-avant-restauration-${date}-${d(instant.getHours())}${d(instant.getMinutes())}${d(instant.getSeconds())}.tolvex.json`;
}

/** Contenu d'une sauvegarde : paramètres en vigueur et toutes les fiches des cinq tables. */
export async function construireContenu(
  structure: Structure,
  instant: Date,
): Promise<Record<string, unknown>> {
  const contenu: Record<string, unknown> = {
    application: IDENTITE.identifiantPaquet,
    exporte_le: horodatageIso(instant),
    structure,
  };
  for (const module of MODULES) contenu[module.table] = await lireTable(module.table);
  return contenu;
}

/** Fiches d'un contenu, toutes tables confondues. */
function nombreFiches(contenu: Record<string, unknown>): number {
  return MODULES.reduce((n, m) => {
    const fiches = contenu[m.table];
    return n + (Array.isArray(fiches) ? fiches.length : 0);
  }, 0);
}

export interface OptionsExport {
  /** Auteur inscrit au journal. */
  auteur: string;
  /** Nom du fichier ; par défaut krn-sauvegarde-<ms>.tolvex.json. */
  nomFichier?: string;
  instant?: Date;
  signal?: AbortSignal;
  /** Sauvegarde planifiée : notée comme telle au journal, pour en calculer l'échéance. */
  planifiee?: boolean;
  /** Écriture du fichier ; par défaut l'enregistrement dans les Documents (ou le téléchargement). */
  ecrire?: (nom: string, parties: Uint8Array<ArrayBuffer>[]) => Promise<ResultatFichier>;
}

/**
 * Chiffre et enregistre une sauvegarde, journalisée (EXPORT_SAUVEGARDE : chemin, octets, fiches).
 * Rejette si la construction ou le chiffrement échoue ; rend le résultat de l'enregistrement sinon.
 */
export async function exporterSauvegarde(
  phrase: string,
  structure: Structure,
  options: OptionsExport,
): Promise<ResultatFichier & { octets?: number }> {
  const instant = options.instant ?? new Date();
  const contenu = await construireContenu(structure, instant);
  const enveloppe = await chiffrerSauvegarde(contenu, phrase, undefined, options.signal);
  const parties = partiesEnveloppe(enveloppe);
  const octets = parties.reduce((n, p) => n + p.length, 0);
  const nom = options.nomFichier ?? nomFichierSauvegarde(instant.getTime());
  const ecrire =
    options.ecrire ??
    ((n: string, p: Uint8Array<ArrayBuffer>[]) =>
      enregistrerFichierParties(n, 'application/json', p));
  const r = await ecrire(nom, parties);
  if (!r.ok) return r;
  await ajouterJournal(
    options.auteur,
    'EXPORT_SAUVEGARDE',
    r.chemin,
    `octets=${octets};lignes=${nombreFiches(contenu)}${options.planifiee ? `;${MARQUE_PLANIFIEE}` : ''}`,
  );
  return { ...r, octets };
}

/** Ce que le fichier choisi pour une restauration semble être, lu sur ses premiers octets. */
export type NatureFichier = 'sauvegarde' | 'paquet' | 'pdf' | 'image' | 'autre';

const SIGNATURES_IMAGE = [
  [0x89, 0x50, 0x4e, 0x47],
  [0xff, 0xd8, 0xff],
  [0x47, 0x49, 0x46, 0x38],
];

export function reconnaitreFichier(octets: Uint8Array): NatureFichier {
  const debut = octets.subarray(0, 4096);
  const commence = (s: readonly number[]) => s.every((o, i) => debut[i] === o);
  if (commence([0x25, 0x50, 0x44, 0x46])) return 'pdf';
  const texte = new TextDecoder().decode(debut);
  if (
    SIGNATURES_IMAGE.some(commence) ||
    (texte.startsWith('RIFF') && texte.slice(8, 12) === 'WEBP')
  )
    return 'image';
  if (!texte.trimStart().startsWith('{')) return 'autre';
  if (/"(algorithme|kdf|donnees)"\s*:/.test(texte)) return 'sauvegarde';
  if (/"(version_format|tables|tombstones)"\s*:/.test(texte)) return 'paquet';
  return 'autre';
}

/** Message montré avant toute phrase secrète quand le fichier n'est pas une sauvegarde. */
export const MESSAGES_NATURE: Record<Exclude<NatureFichier, 'sauvegarde'>, string> = {
  paquet:
    "Ce fichier est un paquet de synchronisation, pas une sauvegarde : importez-le depuis l'écran Équipe (« Importer paquet sync (.json) »). Rien n'a été modifié.",
  pdf: "Ce fichier est un document PDF, pas une sauvegarde chiffrée. Rien n'a été modifié.",
  image: "Ce fichier est une image, pas une sauvegarde chiffrée. Rien n'a été modifié.",
  autre: `Ce fichier n'est pas une sauvegarde chiffrée de ${IDENTITE.nom}. Rien n'a été modifié.`,
};

/** Ce que la sauvegarde contient, montré avant de remplacer les données. */
export interface ResumeSauvegarde {
  exporteLe: string;
  organisation: string;
  /** Fiches par module présent dans la sauvegarde, dans l'ordre du catalogue. */
  modules: { nom: string; fiches: number }[];
}

export interface RestaurationPreparee {
  contenu: ContenuRestaurable;
  resume: ResumeSauvegarde;
  /** Réglages mal typés remis à leur valeur par défaut. */
  remis: string[];
}

/**
 * Lit, déchiffre et contrôle un fichier de sauvegarde sans rien écrire. Les tables absentes ou
 * qui ne sont pas des listes sont laissées de côté ; une fiche inutilisable, une image de
 * paramètres non admise ou un nombre d'itérations démesuré fait refuser tout le fichier.
 */
export async function preparerRestauration(
  fichier: Uint8Array | string,
  phrase: string,
  signal?: AbortSignal,
): Promise<Resultat<RestaurationPreparee>> {
  const refus = (raison: string) => ({
    ok: false as const,
    message: `Fichier de sauvegarde refusé (${raison}) : rien n'a été modifié.`,
  });
  let contenu: unknown;
  try {
    const enveloppe = lireEnveloppe(
      typeof fichier === 'string' ? new TextEncoder().encode(fichier) : fichier,
    );
    const iterations = refusIterations(enveloppe.iterations);
    if (iterations) return refus(iterations);
    contenu = await dechiffrerSauvegarde(enveloppe, phrase, signal);
  } catch (erreur) {
    if (erreur instanceof DerivationAnnulee) return { ok: false, message: MESSAGE_ANNULEE };
    return { ok: false, message: MESSAGE_RESTAURATION_REFUSEE };
  }
  if (!estObjet(contenu)) return { ok: false, message: MESSAGE_RESTAURATION_REFUSEE };
  const tables: TableRecue[] = [];
  for (const module of MODULES) {
    const fiches = contenu[module.table];
    if (!Array.isArray(fiches)) continue;
    const defaut = defautTableRecue(module.table, fiches);
    if (defaut) return refus(defaut);
    tables.push({ table: module.table, fiches: fiches as ValeursFiche[] });
  }
  const brute = estObjet(contenu.structure) ? contenu.structure : undefined;
  for (const cle of IMAGES_STRUCTURE) {
    if (brute?.[cle] !== undefined && !formatImageDataUrl(brute[cle]))
      return refus(`image « ${cle} » des paramètres non admise : PNG, JPEG ou WebP attendu`);
  }
  const controle = brute ? controlerStructure(brute) : undefined;
  const structure = controle?.structure;
  return {
    ok: true,
    contenu: { tables, structure },
    remis: controle?.remis ?? [],
    resume: {
      exporteLe: typeof contenu.exporte_le === 'string' ? contenu.exporte_le : '',
      organisation: typeof structure?.nomOrganisme === 'string' ? structure.nomOrganisme : '',
      modules: tables.map((t) => ({
        nom: MODULES.find((m) => m.table === t.table)?.nom ?? t.table,
        fiches: t.fiches.length,
      })),
    },
  };
}

/** Écrit une restauration préparée : tout ou rien, avec le message de l'écran des paramètres. */
export async function appliquerRestauration(
  preparee: RestaurationPreparee,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<{ message: string; structure?: Record<string, unknown> }>> {
  const r = await restaurerSauvegarde(preparee.contenu, auteur, progression);
  if (!r.ok) return r;
  const remis =
    preparee.remis.length > 0
      ? ` Paramètres mal typés remis par défaut : ${preparee.remis.join(', ')}.`
      : '';
  return {
    ok: true,
    structure: preparee.contenu.structure,
    message: `Sauvegarde restaurée : ${r.tables} module(s), ${r.lignes} fiche(s).${remis}`,
  };
}

/** Prépare puis applique sans étape intermédiaire (restauration sans résumé ni copie). */
export async function restaurerFichierSauvegarde(
  fichier: Uint8Array | string,
  phrase: string,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<{ message: string; structure?: Record<string, unknown> }>> {
  const preparation = await preparerRestauration(fichier, phrase);
  return preparation.ok ? appliquerRestauration(preparation, auteur, progression) : preparation;
}

/** Vrai quand aucune table de module ne tient de fiche : pas de copie de sécurité à prendre. */
export async function baseVide(): Promise<boolean> {
  for (const module of MODULES) if ((await lireTable(module.table)).length > 0) return false;
  return true;
}
