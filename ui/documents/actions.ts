// Production des documents depuis l'écran de module : export PDF enregistré par l'hôte (ou
// téléchargé hors de l'hôte), impression, partage ; chaque opération rend le message de l'écran.
import { enregistrerFichier, octetsEnBase64, partagerFichier } from '../core/hote';
import { texteErreur } from '../core/resultat';
import type { DonneesDocument } from './donnees';
import { produirePdf } from './ecrivain';
import { LIBELLES_ORIENTATION, type Orientation } from './orientation';

export const TYPE_PDF = 'application/pdf';

export interface ResultatDocument {
  ok: boolean;
  message: string;
  chemin?: string;
}

/** Nom de fichier d'un export de fiche ou de liste : « <module>-<orientation>-<ms>.pdf ». */
export function nomFichierExport(
  moduleId: string,
  orientation: Orientation,
  maintenant: number = Date.now(),
): string {
  return `${moduleId}-${orientation}-${maintenant}.pdf`;
}

export function nomFichierVierge(moduleId: string, orientation: Orientation): string {
  return `fiche-vierge-${moduleId}-${orientation}.pdf`;
}

export function nomFichierPartage(moduleId: string, orientation: Orientation): string {
  return `${moduleId}-${orientation}.pdf`;
}

function avecPdf(nom: string): string {
  return /\.pdf$/i.test(nom) ? nom : `${nom}.pdf`;
}

/** Messages d'un export : ceux de l'export ordinaire ou ceux de la fiche vierge. */
const MESSAGES = {
  export: { reussi: 'Export PDF terminé', echec: "Échec de l'export PDF." },
  vierge: { reussi: 'Fiche vierge PDF générée', echec: 'Échec fiche vierge.' },
} as const;

export interface OptionsExport {
  ouvrirApres?: boolean;
  genre?: keyof typeof MESSAGES;
  /**
   * Export sans visualiseur : demandé avant d'enregistrer un PDF où manquent des caractères
   * (le visualiseur, lui, les annonce déjà).
   */
  confirmerAbsents?: (absents: readonly string[]) => Promise<boolean>;
}

export async function exporterPdf(
  d: DonneesDocument,
  nomFichier: string,
  options: OptionsExport = {},
): Promise<ResultatDocument> {
  const libelle = LIBELLES_ORIENTATION[d.orientation];
  let pdf: Awaited<ReturnType<typeof produirePdf>>;
  try {
    pdf = await produirePdf(d);
  } catch (erreur) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(erreur)}` };
  }
  if (
    pdf.absents.length > 0 &&
    options.confirmerAbsents &&
    !(await options.confirmerAbsents(pdf.absents))
  )
    return { ok: false, message: 'Export PDF annulé.' };
  const base64 = octetsEnBase64(pdf.octets);
  const textes = MESSAGES[options.genre ?? 'export'];
  const r = await enregistrerFichier(avecPdf(nomFichier), TYPE_PDF, base64, options.ouvrirApres);
  if (r.message)
    return { ok: r.ok, message: `${r.message} (${libelle})`, chemin: r.ok ? r.chemin : undefined };
  return r.ok
    ? { ok: true, message: `${textes.reussi} (${libelle}).`, chemin: r.chemin }
    : { ok: false, message: textes.echec };
}

/** Impression directe ; le gabarit HTML est chargé à la première impression. */
export async function imprimer(d: DonneesDocument): Promise<ResultatDocument> {
  const libelle = LIBELLES_ORIENTATION[d.orientation];
  try {
    const { imprimerDocument } = await import('./impression');
    const r = imprimerDocument(d);
    if (r.message) return { ok: r.ok, message: `${r.message} (${libelle})` };
    return r.ok
      ? { ok: true, message: `Impression prête (${libelle}).` }
      : { ok: false, message: 'Impression impossible.' };
  } catch (erreur) {
    return { ok: false, message: `Erreur impression : ${texteErreur(erreur)}` };
  }
}

/** Partage d'une liste : le PDF enregistré sous le nom de partage, son chemin annoncé. */
export async function partagerPdf(d: DonneesDocument, nomFichier: string): Promise<string> {
  let base64: string;
  try {
    base64 = octetsEnBase64((await produirePdf(d)).octets);
  } catch {
    return 'Partage PDF impossible.';
  }
  return (await partagerFichier(nomFichier, TYPE_PDF, base64)).message;
}
