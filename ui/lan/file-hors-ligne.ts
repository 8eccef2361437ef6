// File hors ligne du collaborateur (magasin des préférences) : les écritures faites sans réseau,
// dans l'ordre. Chacune garde l'identifiant du compte qui l'a faite : seul ce compte la rejoue,
// sous sa propre session, et ne voit qu'elle dans son compteur et ses tables.
import type { ValeursFiche } from '../core/types';
import { ecrirePreferenceJson, lirePreferenceJson } from '../core/plateforme/preferences';

export const CLE_FILE = 'tolvex-wifi-offline-queue';

export interface MutationEnFile {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: ValeursFiche;
  id?: string;
  base_version?: number;
  cree_le: string;
  /** Compte qui a fait l'écriture (jamais envoyé au serveur). */
  identifiant: string;
  /**
   * Version de l'appareil maître qui a refusé l'écriture (409) : elle attend la fenêtre de conflit,
   * sans être renvoyée, jusqu'au choix du collaborateur (jamais envoyé au serveur).
   */
  conflit?: ValeursFiche;
}

export function lireFile(): MutationEnFile[] {
  const valeur = lirePreferenceJson(CLE_FILE);
  return Array.isArray(valeur) ? (valeur as MutationEnFile[]) : [];
}

function ecrireFile(file: readonly MutationEnFile[]): void {
  ecrirePreferenceJson(CLE_FILE, file);
}

const memeCompte = (m: MutationEnFile, identifiant: string) =>
  typeof m.identifiant === 'string' && m.identifiant.toLowerCase() === identifiant.toLowerCase();

/** Les écritures de ce compte, dans l'ordre de la file. */
export function fileDuCompte(identifiant: string): MutationEnFile[] {
  return lireFile().filter((m) => memeCompte(m, identifiant));
}

/** Ajoute en fin de file ; une écriture de même `op_uuid` déjà en file est remplacée. */
export function mettreEnFile(m: MutationEnFile): void {
  ecrireFile([...lireFile().filter((x) => x.op_uuid !== m.op_uuid), m]);
}

/** Marque en conflit, à sa place dans la file, l'écriture que le serveur a refusée en 409. */
export function marquerConflit(opUuid: string, distant: ValeursFiche): void {
  ecrireFile(lireFile().map((m) => (m.op_uuid === opUuid ? { ...m, conflit: distant } : m)));
}

/** Retire ces écritures ; relit la file pour garder ce qui a été ajouté entre-temps. */
export function retirerDeFile(opUuids: ReadonlySet<string>): void {
  if (opUuids.size === 0) return;
  ecrireFile(lireFile().filter((m) => !opUuids.has(m.op_uuid)));
}

/** Retire les écritures de ce compte sur une fiche (conflit réglé). */
export function retirerFicheDeFile(identifiant: string, table: string, id: string): void {
  ecrireFile(
    lireFile().filter(
      (m) => !(memeCompte(m, identifiant) && m.table === table && m.record?.id === id),
    ),
  );
}

export type Tables = Record<string, ValeursFiche[]>;

/** Tables reçues avec les écritures en file posées dessus, dans l'ordre. */
export function superposer(recues: Readonly<Tables>, file: readonly MutationEnFile[]): Tables {
  const tables: Tables = {};
  for (const [nom, fiches] of Object.entries(recues)) tables[nom] = [...fiches];
  for (const m of file) {
    const fiches = tables[m.table] ?? [];
    if (m.type === 'upsert' && m.record) {
      const i = fiches.findIndex((f) => f.id === m.record!.id);
      if (i >= 0) fiches[i] = m.record;
      else fiches.unshift(m.record);
    } else if (m.type === 'delete' && m.id) {
      const i = fiches.findIndex((f) => f.id === m.id);
      if (i >= 0) fiches.splice(i, 1);
    }
    tables[m.table] = fiches;
  }
  return tables;
}
