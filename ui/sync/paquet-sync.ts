// Paquets de synchronisation : fichier JSON en clair (tables des cinq modules sans les fiches de
// formation, pierres tombales) échangé entre deux installations qui ne partagent pas de réseau.
import { MODULES } from '../core/catalogue';
import { enregistrerFichier, octetsEnBase64 } from '../core/hote';
import { horodatageIso } from '../core/horodatage';
import { IDENTITE } from '../core/identite';
import { formaterCompte } from '../core/nombres';
import { texteErreur, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import type { Progression } from '../store/ecriture-tranches';
import { appliquerPaquet, type BilanPaquet } from './application-paquet';
import type { TableRecue } from '../store/restauration';
import { lireTable, lireValeur } from '../store/tables';
import { fusionnerStructure } from '../core/structure';
import { lireTombstones, pierreExportee } from '../store/tombstones';
import { defautTableRecue, defautVersion, estObjet } from './verification';

export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';
export const MESSAGE_SAUVEGARDE_PRISE_POUR_PAQUET =
  "Ce fichier est une sauvegarde chiffrée, pas un paquet de synchronisation : restaurez-la depuis les paramètres (« Restaurer sauvegarde »). Rien n'a été modifié.";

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

/** Nom de l'organisation de cet appareil, tel que ses paramètres le portent. */
export async function nomOrganisation(): Promise<string> {
  const structure = await lireValeur('parametres', 'structure');
  return String(fusionnerStructure(structure).nomOrganisme);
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
    organisation: await nomOrganisation(),
    genere_le: horodatageIso(instant),
    tables,
    tombstones: (await lireTombstones()).map(pierreExportee),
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

/** Au plus ce nombre de suppressions par paquet : un appareil en garde un an, plus 2 000 relayées. */
export const MAX_TOMBSTONES_PAQUET = 100_000;
/** Taille au-delà de laquelle un fichier n'est pas lu comme paquet. */
export const TAILLE_MAX_PAQUET = 200 * 1024 * 1024;

const MO = 1024 * 1024;

/** Refus d'un fichier trop gros, avant toute lecture ; undefined quand sa taille est admise. */
export function refusTaillePaquet(octets: number): string | undefined {
  if (octets <= TAILLE_MAX_PAQUET) return undefined;
  return `Fichier trop volumineux pour un paquet de synchronisation (${Math.ceil(octets / MO)} Mo, au plus ${TAILLE_MAX_PAQUET / MO} Mo) : rien n'a été lu.`;
}

/** Paquet lu et contrôlé, prêt à appliquer ; son origine est montrée avant. */
export interface PaquetLu {
  appareil: string;
  /** Nom de l'organisation émettrice ; absent des paquets écrits avant qu'il y soit noté. */
  organisation?: string;
  genereLe: string;
  tables: TableRecue[];
  tombstones: unknown[];
}

const refusPaquet = (raison: string) => ({
  ok: false as const,
  message: `${MESSAGE_PAQUET_INVALIDE} ${raison[0]!.toUpperCase()}${raison.slice(1)} ; rien n'a été modifié.`,
});

/** Défaut d'une pierre reçue qui ferait perdre une fiche à tort, ou undefined. */
function defautPierre(pierre: unknown, position: number): string | undefined {
  if (!estObjet(pierre)) return undefined;
  const defaut = defautVersion(pierre.version_enregistrement);
  return defaut && `suppression ${position + 1} (fiche « ${String(pierre.id)} ») : ${defaut}`;
}

/**
 * Lit et contrôle le texte d'un paquet sans rien écrire : une sauvegarde chiffrée ou un fichier
 * sans tables ni liste de suppressions est refusé avec le bon message, une fiche inutilisable, une
 * version hors limite ou trop de suppressions font refuser le paquet entier.
 */
export function lirePaquet(texte: string): Resultat<{ paquet: PaquetLu }> {
  let paquet: unknown;
  try {
    paquet = JSON.parse(texte);
  } catch {
    return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  }
  if (!estObjet(paquet)) return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  if (Array.isArray(paquet.donnees) && Array.isArray(paquet.sel))
    return { ok: false, message: MESSAGE_SAUVEGARDE_PRISE_POUR_PAQUET };
  const { tables: recues, tombstones } = paquet;
  if (!estObjet(recues) || !Array.isArray(tombstones))
    return refusPaquet(
      "ce n'est pas un paquet de synchronisation (« tables » ou « tombstones » absent ou mal formé)",
    );
  if (tombstones.length > MAX_TOMBSTONES_PAQUET)
    return {
      ok: false,
      message: `Paquet refusé : il porte ${formaterCompte(tombstones.length)} suppressions, au-delà de la limite de ${formaterCompte(MAX_TOMBSTONES_PAQUET)} par paquet ; rien n'a été modifié.`,
    };
  for (const [position, pierre] of tombstones.entries()) {
    const defaut = defautPierre(pierre, position);
    if (defaut) return refusPaquet(defaut);
  }
  const tables: TableRecue[] = [];
  for (const module of MODULES) {
    const fiches = recues[module.table];
    if (fiches === undefined) continue;
    if (!Array.isArray(fiches)) return refusPaquet(`table « ${module.table} » : liste attendue`);
    const defaut = defautTableRecue(module.table, fiches);
    if (defaut) return refusPaquet(defaut);
    tables.push({ table: module.table, fiches: fiches as ValeursFiche[] });
  }
  return {
    ok: true,
    paquet: {
      appareil: String(paquet.appareil_emetteur ?? ''),
      ...(typeof paquet.organisation === 'string' && { organisation: paquet.organisation }),
      genereLe: String(paquet.genere_le ?? ''),
      tables,
      tombstones,
    },
  };
}

/** Applique un paquet lu et rend le bilan avec le message de l'écran d'équipe. */
export async function appliquerPaquetLu(
  paquet: PaquetLu,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<BilanPaquet & { message: string }>> {
  const r = await appliquerPaquet(paquet.tombstones, paquet.tables, auteur, progression);
  if (!r.ok) return r;
  return {
    ...r,
    message:
      `Synchronisation : ${r.ajoutes} ajouté(s), ${r.remplaces} mis à jour, ` +
      `${r.supprimes} supprimé(s), ${r.conflits.length} conflit(s) à arbitrer.`,
  };
}

/** Lit, contrôle et applique le texte d'un paquet (sans confirmation de son origine). */
export async function importerPaquet(
  texte: string,
  auteur: string,
  progression?: Progression,
): Promise<Resultat<BilanPaquet & { message: string }>> {
  const lu = lirePaquet(texte);
  return lu.ok ? appliquerPaquetLu(lu.paquet, auteur, progression) : lu;
}
