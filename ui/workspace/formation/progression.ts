// Progression d'un apprenant par module : meilleure note, dates de réussite et de délivrance,
// référence de certificat créée à la première évaluation et jamais changée.
import { IDENTITE } from '../../core/identite';
import type { QuestionEvaluation } from './questions';

export const SEUIL_REUSSITE = 14;
export const NOTE_MAX = 20;

export interface Progression {
  id: string;
  apprenant_id: string;
  module_id: string;
  etat: 'reussi' | 'en_cours';
  note: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference: string;
}

/** Ce que l'écran garde d'un enregistrement lu : chaque champ seulement s'il a le bon type. */
export interface ProgressionLue {
  note?: number;
  date_reussite?: string;
  date_delivrance?: string;
  reference?: string;
}

export function identifiantProgression(apprenant: string, moduleId: string): string {
  return `${apprenant}::${moduleId}`;
}

/** Progressions de l'apprenant par module, lues depuis les enregistrements bruts de la table. */
export function progressionsApprenant(
  enregistrements: readonly unknown[],
  apprenant: string,
): Map<string, ProgressionLue> {
  const resultat = new Map<string, ProgressionLue>();
  for (const brut of enregistrements) {
    if (typeof brut !== 'object' || brut === null) continue;
    const e = brut as Record<string, unknown>;
    if (e.apprenant_id !== apprenant || typeof e.module_id !== 'string') continue;
    const lue: ProgressionLue = {};
    if (typeof e.note === 'number' && Number.isFinite(e.note)) lue.note = e.note;
    if (typeof e.date_reussite === 'string') lue.date_reussite = e.date_reussite;
    if (typeof e.date_delivrance === 'string') lue.date_delivrance = e.date_delivrance;
    if (typeof e.reference === 'string') lue.reference = e.reference;
    resultat.set(e.module_id, lue);
  }
  return resultat;
}

export interface Correction {
  correctes: number;
  score: number;
}

export function corriger(
  questions: readonly QuestionEvaluation[],
  reponses: Readonly<Record<string, number>>,
): Correction {
  const correctes = questions.filter((q) => reponses[q.id] === q.correcte).length;
  return { correctes, score: correctes * (NOTE_MAX / questions.length) };
}

/** Référence de certificat : CERT-KRN-<MODULE>-<4 derniers chiffres de l'heure en ms>. */
export function referenceCertificat(moduleId: string, instantMs: number): string {
  return `CERT-${IDENTITE.prefixeHwid}-${moduleId.toUpperCase()}-${String(instantMs).slice(-4)}`;
}

/** Nouvel enregistrement après une évaluation : la note ne baisse jamais, dates et référence restent. */
export function progressionApresEvaluation(
  apprenant: string,
  moduleId: string,
  precedente: ProgressionLue | undefined,
  score: number,
  aujourdHui: string,
  instantMs: number,
): Progression {
  const note = Math.max(precedente?.note ?? 0, score);
  const progression: Progression = {
    id: identifiantProgression(apprenant, moduleId),
    apprenant_id: apprenant,
    module_id: moduleId,
    etat: note >= SEUIL_REUSSITE ? 'reussi' : 'en_cours',
    note,
    reference: precedente?.reference ?? referenceCertificat(moduleId, instantMs),
  };
  const reussite =
    note >= SEUIL_REUSSITE ? (precedente?.date_reussite ?? aujourdHui) : precedente?.date_reussite;
  const delivrance =
    note >= SEUIL_REUSSITE
      ? (precedente?.date_delivrance ?? aujourdHui)
      : precedente?.date_delivrance;
  if (reussite !== undefined) progression.date_reussite = reussite;
  if (delivrance !== undefined) progression.date_delivrance = delivrance;
  return progression;
}

export function messageEvaluation(nomModule: string, correction: Correction): string {
  if (correction.score >= SEUIL_REUSSITE) {
    return `Évaluation réussie pour « ${nomModule} » : ${correction.score}/20 (${correction.correctes}/5 bonnes réponses). Certificat officiel débloqué !`;
  }
  return `Note obtenue : ${correction.score}/20 (${correction.correctes}/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.`;
}
