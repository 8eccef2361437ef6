// Paquets de synchronisation : fichier JSON en clair (tables des cinq modules sans les fiches de
// formation, pierres tombales) échangé entre deux installations qui ne partagent pas de réseau.
import { MODULES } from '../core/catalogue';
import { enregistrerFichier, octetsEnBase64 } from '../core/hote';
import { horodatageIso } from '../core/horodatage';
import { IDENTITE } from '../core/identite';
import { texteErreur, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import type { Progression } from '../store/ecriture-tranches';
import { appliquerPaquet, type BilanPaquet } from './application-paquet';
import type { TableRecue } from '../store/restauration';
import { lireTable } from '../store/tables';
import { lireTombstones } from '../store/tombstones';
import { defautTableRecue, estObjet } from './verification';

export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';

const PREFIXE = IDENTITE.prefixeHwid.toLowerCase();

export function nomFichierPaquet(instantMs: number): string {
  return `sync-${PREFIXE}-${instantMs}.json`;
}

/** Identifiant court et stable de l'installation : le début de l'id du compte propriétaire. */
async function appareilEmetteur(): Promise<string> {
  const comptes = await lireTable<{ id: string; role: string }>('comptes');
  const proprietaire = comptes.find((c) => c.role === 'proprietaire');
  return `${PREFIXE}-${proprietaire ? String(proprietaire.id).slice(0, 8) : 'principal'}`;
}

/** Le paquet de cet appareil, membres dans l'ordre fixé. */
export async function construirePaquet(instant: Date): Promise<Record<string, unknown>> {
  const tables: Record<string, ValeursFiche[]> = {};
  for (const module of MODULES) {
    tables[module.table] = (await lireTable(module.table)).filter((f) => f.est_formation !== true);
  }
  return {
    version_format: 1,
    appareil_emetteur: await appareilEmetteur(),
    genere_le: horodatageIso(instant),
    tables,
    tombstones: await lireTombstones(),
  };
}

/** Écrit le paquet par l'enregistrement de fichiers et rend le message de l'écran d'équipe. */
export async function exporterPaquet(): Promise<Resultat<{ message: string }>> {
  const instant = new Date();
  let paquet: Record<string, unknown>;
  try {
    paquet = await construirePaquet(instant);
  } catch (erreur) {
    return { ok: false, message: `Export du paquet impossible : ${texteErreur(erreur)}` };
  }
  const r = await enregistrerFichier(
    nomFichierPaquet(instant.getTime()),
    'application/json',
    octetsEnBase64(JSON.stringify(paquet, null, 2)),
    false,
  );
  if (!r.ok) return r;
  const nb = (paquet.tombstones as unknown[]).length;
  return {
    ok: true,
    message: `Paquet de synchronisation exporté (incluant ${nb} suppression(s)). ${r.message}`,
  };
}

/**
 * Importe le texte d'un paquet : lecture et contrôle complets d'abord, puis application en une
 * transaction (pierres tombales, ajouts, remplacements). Rend le bilan et son message.
 */
export async function importerPaquet(
  texte: string,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<BilanPaquet & { message: string }>> {
  let paquet: unknown;
  try {
    paquet = JSON.parse(texte);
  } catch {
    return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  }
  if (!estObjet(paquet)) return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  const recues = estObjet(paquet.tables) ? paquet.tables : {};
  const tables: TableRecue[] = [];
  for (const module of MODULES) {
    const fiches = recues[module.table];
    if (!Array.isArray(fiches)) continue;
    const defaut = defautTableRecue(module.table, fiches);
    if (defaut)
      return {
        ok: false,
        message: `${MESSAGE_PAQUET_INVALIDE} ${defaut[0]!.toUpperCase()}${defaut.slice(1)} ; rien n'a été modifié.`,
      };
    tables.push({ table: module.table, fiches: fiches as ValeursFiche[] });
  }
  const tombstones = Array.isArray(paquet.tombstones) ? paquet.tombstones : [];
  const r = await appliquerPaquet(tombstones, tables, auteur, progression);
  if (!r.ok) return r;
  return {
    ...r,
    message:
      `Synchronisation : ${r.ajoutes} ajouté(s), ${r.remplaces} mis à jour, ` +
      `${r.supprimes} supprimé(s), ${r.conflits.length} conflit(s) à arbitrer.`,
  };
}
