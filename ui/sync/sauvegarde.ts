// Sauvegarde chiffrée : contenu (paramètres et cinq tables), fichier krn-sauvegarde-<ms>.tolvex.json,
// et restauration préparée entièrement (déchiffrement, contrôle) avant d'ouvrir la transaction.
import { MODULES } from '../core/catalogue';
import { enregistrerFichier, octetsEnBase64, type ResultatFichier } from '../core/hote';
import { horodatageIso } from '../core/horodatage';
import { formatImageDataUrl } from '../core/imageDataUrl';
import { IDENTITE } from '../core/identite';
import type { Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import type { Progression } from '../store/ecriture-tranches';
import {
  restaurerSauvegarde,
  type ContenuRestaurable,
  type TableRecue,
} from '../store/restauration';
import { lireTable } from '../store/tables';
import type { Structure } from '../core/structure';
import {
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  lireEnveloppe,
  octetsEnveloppe,
} from './chiffrement';
import { defautTableRecue, estObjet } from './verification';

export const MESSAGE_RESTAURATION_REFUSEE =
  'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';

const IMAGES_STRUCTURE = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;

export function nomFichierSauvegarde(instantMs: number): string {
  return `${IDENTITE.prefixeHwid.toLowerCase()}-sauvegarde-${instantMs}.tolvex.json`;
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

/**
 * Chiffre et enregistre une sauvegarde. Rejette si la construction ou le chiffrement échoue ;
 * rend le résultat de l'enregistrement du fichier sinon.
 */
export async function exporterSauvegarde(
  phrase: string,
  structure: Structure,
): Promise<ResultatFichier> {
  const instant = new Date();
  const enveloppe = await chiffrerSauvegarde(await construireContenu(structure, instant), phrase);
  return enregistrerFichier(
    nomFichierSauvegarde(instant.getTime()),
    'application/json',
    octetsEnBase64(octetsEnveloppe(enveloppe)),
    false,
  );
}

/**
 * Lit, déchiffre et contrôle un fichier de sauvegarde sans rien écrire. Les tables absentes ou
 * qui ne sont pas des listes sont laissées de côté ; une fiche inutilisable ou une image de
 * paramètres non admise fait refuser tout le fichier.
 */
export async function preparerRestauration(
  texte: string,
  phrase: string,
): Promise<Resultat<{ contenu: ContenuRestaurable }>> {
  let contenu: unknown;
  try {
    contenu = await dechiffrerSauvegarde(lireEnveloppe(texte), phrase);
  } catch {
    return { ok: false, message: MESSAGE_RESTAURATION_REFUSEE };
  }
  if (!estObjet(contenu)) return { ok: false, message: MESSAGE_RESTAURATION_REFUSEE };
  const refus = (raison: string) => ({
    ok: false as const,
    message: `Fichier de sauvegarde refusé (${raison}) : rien n'a été modifié.`,
  });
  const tables: TableRecue[] = [];
  for (const module of MODULES) {
    const fiches = contenu[module.table];
    if (!Array.isArray(fiches)) continue;
    const defaut = defautTableRecue(module.table, fiches);
    if (defaut) return refus(defaut);
    tables.push({ table: module.table, fiches: fiches as ValeursFiche[] });
  }
  const structure = estObjet(contenu.structure) ? contenu.structure : undefined;
  for (const cle of IMAGES_STRUCTURE) {
    if (structure?.[cle] !== undefined && !formatImageDataUrl(structure[cle]))
      return refus(`image « ${cle} » des paramètres non admise : PNG, JPEG ou WebP attendu`);
  }
  return { ok: true, contenu: { tables, structure } };
}

/** Restaure un fichier de sauvegarde : tout ou rien, avec le message de l'écran des paramètres. */
export async function restaurerFichierSauvegarde(
  texte: string,
  phrase: string,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<{ message: string; structure?: Record<string, unknown> }>> {
  const preparation = await preparerRestauration(texte, phrase);
  if (!preparation.ok) return preparation;
  const { contenu } = preparation;
  const r = await restaurerSauvegarde(contenu, auteur, progression);
  if (!r.ok) return r;
  return {
    ok: true,
    structure: contenu.structure,
    message: `Sauvegarde restaurée : ${r.tables} module(s), ${r.lignes} fiche(s).`,
  };
}
