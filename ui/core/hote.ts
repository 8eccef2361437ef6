// Pont vers l'hôte natif et ses replis navigateur. Dans la fenêtre de l'hôte (appareil maître),
// l'hôte injecte `window.__TOLVEX__.invoke` avant tout script de la page ; dans le navigateur d'un
// collaborateur il est absent et chaque opération retombe sur le comportement du navigateur ou
// sur une réponse par défaut. Aucun écran n'appelle le pont directement.
import fabricant from '../../config/fabricant.json';
import { IDENTITE } from './identite';
import { echec, type Resultat } from './resultat';

/** Appelle une commande de l'hôte ; la promesse est rejetée avec le texte d'erreur de l'hôte. */
export type InvoquerHote = (nom: string, args?: Record<string, unknown>) => Promise<unknown>;

declare global {
  interface Window {
    __TOLVEX__?: { invoke?: InvoquerHote };
  }
}

/** La fonction d'appel de l'hôte quand la page tourne dans sa fenêtre, sinon null. */
export function trouverPontHote(): InvoquerHote | null {
  if (typeof window === 'undefined') return null;
  const invoke = window.__TOLVEX__?.invoke;
  return typeof invoke === 'function' ? invoke : null;
}

export function estDansHote(): boolean {
  return trouverPontHote() !== null;
}

// ---------------------------------------------------------------------------------------------
// Serveur Wi-Fi local

export const PORT_WIFI_DEFAUT = 47820;

/** Document d'état du serveur Wi-Fi (les sessions sont lues par la coordination du maître). */
export interface EtatServeurWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
  /** Dernier échec d'écriture de l'état du serveur sur le disque, vide quand tout va bien. */
  erreur_fichier_etat?: string;
}

export interface DocumentTirage {
  mutations: unknown[];
  sessions: unknown[];
  revision: number;
  erreur_fichier_etat?: string;
}

export function etatWifiParDefaut(): EtatServeurWifi {
  return {
    actif: false,
    ip: '127.0.0.1',
    port: PORT_WIFI_DEFAUT,
    url_base: '',
    sessions: [],
    revision: 0,
  };
}

// Les documents de l'hôte voyagent en texte JSON : l'ordre de leurs clés est conservé.
function lireDocument<T>(valeur: unknown): T {
  if (typeof valeur !== 'string')
    throw new Error("Réponse de l'hôte inattendue : texte JSON attendu");
  return JSON.parse(valeur) as T;
}

export async function demarrerPartageWifi(
  snapshotJson: string,
  port: number = PORT_WIFI_DEFAUT,
): Promise<EtatServeurWifi> {
  const invoke = trouverPontHote();
  if (!invoke) return { ...etatWifiParDefaut(), url_base: window.location.origin };
  return lireDocument<EtatServeurWifi>(
    await invoke('demarrer_serveur_wifi', { port, snapshotJson }),
  );
}

export async function arreterPartageWifi(): Promise<{ ok: true }> {
  const invoke = trouverPontHote();
  if (invoke) await invoke('arreter_serveur_wifi').catch(() => undefined);
  return { ok: true };
}

export async function etatPartageWifi(): Promise<EtatServeurWifi> {
  const invoke = trouverPontHote();
  if (!invoke) return etatWifiParDefaut();
  try {
    return lireDocument<EtatServeurWifi>(await invoke('etat_serveur_wifi'));
  } catch {
    return etatWifiParDefaut();
  }
}

export async function publierSnapshotWifi(
  snapshotJson: string,
): Promise<{ ok: boolean; revision: number }> {
  const invoke = trouverPontHote();
  if (!invoke) return { ok: false, revision: 0 };
  return lireDocument(await invoke('maj_snapshot_wifi', { snapshotJson }));
}

/** Changements depuis la publication précédente ; rejette quand l'hôte les refuse. */
export async function publierDeltaWifi(
  deltaJson: string,
): Promise<{ ok: boolean; revision: number }> {
  const invoke = trouverPontHote();
  if (!invoke) return { ok: false, revision: 0 };
  return lireDocument(await invoke('maj_delta_wifi', { deltaJson }));
}

export async function tirerMutationsWifi(): Promise<DocumentTirage> {
  const invoke = trouverPontHote();
  if (!invoke) return { mutations: [], sessions: [], revision: 0 };
  return lireDocument<DocumentTirage>(await invoke('tirer_mutations_wifi'));
}

export async function revoquerAppareilWifi(token: string): Promise<{ ok: true }> {
  const invoke = trouverPontHote();
  if (invoke) await invoke('revoquer_session_wifi', { token }).catch(() => undefined);
  return { ok: true };
}

// ---------------------------------------------------------------------------------------------
// Repère des données

/** Ce que l'hôte garde à côté de ses fichiers pour savoir, si le magasin disparaît, que des
 *  données existaient : l'organisation, la mise en service et le dernier compte des fiches. */
export interface RepereDonnees {
  organisation: string;
  mis_en_service_le: string;
  compteurs: Record<string, number>;
}

export interface LectureRepere {
  /** Dossier des données de l'application sur cet ordinateur. */
  dossier: string;
  repere: RepereDonnees | null;
}

function estRepere(valeur: unknown): valeur is RepereDonnees {
  if (typeof valeur !== 'object' || valeur === null) return false;
  const r = valeur as Record<string, unknown>;
  return (
    typeof r.organisation === 'string' &&
    typeof r.mis_en_service_le === 'string' &&
    typeof r.compteurs === 'object' &&
    r.compteurs !== null
  );
}

/** Le repère et le dossier des données ; null hors de l'hôte ou quand l'hôte ne répond pas. */
export async function lireRepereDonnees(): Promise<LectureRepere | null> {
  const invoke = trouverPontHote();
  if (!invoke) return null;
  try {
    const r = (await invoke('lire_repere_donnees')) as { dossier?: unknown; repere?: unknown };
    return {
      dossier: String(r.dossier ?? ''),
      repere: estRepere(r.repere) ? r.repere : null,
    };
  } catch {
    return null;
  }
}

/** Remplace le repère ; un échec (disque plein…) est sans suite, le prochain compte réessaie. */
export async function ecrireRepereDonnees(repere: RepereDonnees): Promise<void> {
  const invoke = trouverPontHote();
  if (!invoke) return;
  await invoke('ecrire_repere_donnees', { repereJson: JSON.stringify(repere) }).catch(
    () => undefined,
  );
}

// ---------------------------------------------------------------------------------------------
// Base64

const TAILLE_TRANCHE = 32768;

/** Base64 standard d'octets (un texte est d'abord encodé en UTF-8), par tranches de 32 768 octets
 *  pour ne jamais dépasser le nombre d'arguments d'un appel de fonction. */
export function octetsEnBase64(donnees: Uint8Array | string): string {
  const octets = typeof donnees === 'string' ? new TextEncoder().encode(donnees) : donnees;
  // Encodeur natif quand la plateforme l'a : des dizaines de fois plus rapide sur une grosse sauvegarde.
  const natif = (octets as Uint8Array & { toBase64?: () => string }).toBase64;
  if (typeof natif === 'function') return natif.call(octets);
  let binaire = '';
  for (let debut = 0; debut < octets.length; debut += TAILLE_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TAILLE_TRANCHE));
  }
  return btoa(binaire);
}

function base64EnOctets(texte: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(texte);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
  return octets;
}

// ---------------------------------------------------------------------------------------------
// Fichiers

/** Nom du dossier des fichiers enregistrés, tiré du nom de l'application (accents retirés). */
export function nomDossierApplication(nom: string = IDENTITE.nom): string {
  const nettoye = nom
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return nettoye || 'TOLVEX';
}

export type ResultatFichier = Resultat<{ chemin: string; message: string }>;

// Laisse au navigateur le temps de lire le blob avant d'en libérer l'adresse.
const DELAI_LIBERATION_BLOB_MS = 1500;

function telecharger(nomFichier: string, contenu: () => Blob): ResultatFichier {
  try {
    const adresse = URL.createObjectURL(contenu());
    const lien = document.createElement('a');
    lien.href = adresse;
    lien.download = nomFichier;
    lien.rel = 'noopener';
    lien.style.display = 'none';
    document.body.appendChild(lien);
    lien.click();
    lien.remove();
    setTimeout(() => URL.revokeObjectURL(adresse), DELAI_LIBERATION_BLOB_MS);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (erreur) {
    return echec('Échec du téléchargement', erreur);
  }
}

// Le message d'échec nomme le système seulement quand c'est celui qui tourne.
function systemeHote(): string {
  return typeof navigator !== 'undefined' && /Windows/.test(navigator.userAgent) ? ' Windows' : '';
}

/** Enregistre un fichier : dans les Documents de l'utilisateur par l'hôte, sinon en téléchargement. */
export async function enregistrerFichier(
  nomFichier: string,
  typeContenu: string,
  contenuBase64: string,
  ouvrirApres = false,
): Promise<ResultatFichier> {
  const invoke = trouverPontHote();
  if (!invoke)
    return telecharger(
      nomFichier,
      () => new Blob([base64EnOctets(contenuBase64)], { type: typeContenu }),
    );
  try {
    const chemin = await invoke('enregistrer_fichier_local', {
      dossierApp: nomDossierApplication(),
      nomFichier,
      contenuBase64,
      ouvrirApres,
    });
    return {
      ok: true,
      chemin: String(chemin),
      message: `Fichier enregistré dans : ${String(chemin)}`,
    };
  } catch (erreur) {
    return echec(`Échec d'enregistrement${systemeHote()}`, erreur);
  }
}

/** Au plus ce volume d'octets par message vers l'hôte : un gros fichier part en plusieurs appels. */
export const OCTETS_PAR_ENVOI = 8 * 1024 * 1024;

/** Parties regroupées (ou coupées) en envois d'au plus `limite` octets chacun. */
export function regrouperEnvois(parties: readonly Uint8Array[], limite: number): Uint8Array[] {
  const envois: Uint8Array[] = [];
  let courant: Uint8Array[] = [];
  let taille = 0;
  const clore = () => {
    if (courant.length === 0) return;
    const envoi = new Uint8Array(taille);
    let p = 0;
    for (const c of courant) {
      envoi.set(c, p);
      p += c.length;
    }
    envois.push(envoi);
    courant = [];
    taille = 0;
  };
  for (const partie of parties) {
    for (let debut = 0; debut < partie.length; ) {
      const morceau = partie.subarray(debut, debut + limite - taille);
      courant.push(morceau);
      taille += morceau.length;
      debut += morceau.length;
      if (taille === limite) clore();
    }
  }
  clore();
  return envois;
}

/**
 * Enregistre un fichier donné en parties, sans jamais les réunir en un seul texte : dans le
 * navigateur un Blob les met bout à bout ; l'hôte reçoit des envois successifs qu'il écrit dans un
 * fichier temporaire, renommé au dernier (un fichier interrompu ne remplace rien).
 */
export async function enregistrerFichierParties(
  nomFichier: string,
  typeContenu: string,
  parties: readonly Uint8Array<ArrayBuffer>[],
  limite: number = OCTETS_PAR_ENVOI,
): Promise<ResultatFichier> {
  const invoke = trouverPontHote();
  if (!invoke) return telecharger(nomFichier, () => new Blob([...parties], { type: typeContenu }));
  const envois = regrouperEnvois(parties, limite);
  if (envois.length <= 1)
    return enregistrerFichier(nomFichier, typeContenu, octetsEnBase64(envois[0] ?? ''), false);
  try {
    const chemin = await envoyerEnParties(invoke, 'enregistrer_fichier_local_partiel', envois, {
      dossierApp: nomDossierApplication(),
      nomFichier,
    });
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  } catch (erreur) {
    return echec("Échec d'enregistrement Windows", erreur);
  }
}

// Un envoi par appel, dans l'ordre ; l'hôte renomme le fichier au dernier. Rend son chemin.
async function envoyerEnParties(
  invoke: InvoquerHote,
  commande: string,
  envois: readonly Uint8Array[],
  args: Record<string, unknown>,
): Promise<string> {
  let chemin = '';
  for (const [i, envoi] of envois.entries()) {
    chemin = String(
      await invoke(commande, {
        ...args,
        contenuBase64: octetsEnBase64(envoi),
        premiere: i === 0,
        derniere: i === envois.length - 1,
      }),
    );
  }
  return chemin;
}

// ---------------------------------------------------------------------------------------------
// Sauvegardes planifiées : dossier choisi par l'utilisateur, fermeture retenue

/** Texte montré quand la page n'a pas d'hôte : un navigateur n'écrit pas seul dans un dossier. */
export const MESSAGE_SANS_HOTE_PLANIFICATION =
  "Les sauvegardes planifiées ne sont possibles que dans l'application installée sur l'appareil maître : un navigateur ne peut pas écrire seul dans un dossier. Utilisez « Exporter sauvegarde AES-256-GCM » pour télécharger une sauvegarde.";

function pontObligatoire(): InvoquerHote {
  const invoke = trouverPontHote();
  if (!invoke) throw new Error(MESSAGE_SANS_HOTE_PLANIFICATION);
  return invoke;
}

/** Dossier choisi dans la boîte du système ; null quand l'utilisateur annule. */
export async function choisirDossier(titre: string): Promise<string | null> {
  const r = await pontObligatoire()('choisir_dossier', { titre });
  return typeof r === 'string' && r !== '' ? r : null;
}

/** Écrit une sauvegarde planifiée dans `dossier`, en parties, sans jamais les réunir. */
export async function ecrireSauvegardeDossier(
  dossier: string,
  nomFichier: string,
  parties: readonly Uint8Array[],
  limite: number = OCTETS_PAR_ENVOI,
): Promise<ResultatFichier> {
  try {
    const envois = regrouperEnvois(parties, limite);
    const chemin = await envoyerEnParties(
      pontObligatoire(),
      'ecrire_sauvegarde_dossier',
      envois.length > 0 ? envois : [new Uint8Array()],
      { dossier, nomFichier },
    );
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  } catch (erreur) {
    return echec("Échec d'enregistrement", erreur);
  }
}

/** Supprime du dossier les sauvegardes au-delà des `garder` plus récentes ; rend leurs noms. */
export async function tournerSauvegardes(dossier: string, garder: number): Promise<string[]> {
  const r = await pontObligatoire()('tourner_sauvegardes', { dossier, garder });
  return Array.isArray(r) ? r.map(String) : [];
}

/** Demande à l'hôte d'annoncer la prochaine fermeture (évènement « tolvex-fermeture »). */
export async function retenirFermeture(retenir: boolean): Promise<void> {
  await trouverPontHote()?.('retenir_fermeture', { retenir });
}

export async function fermerFenetre(): Promise<void> {
  await trouverPontHote()?.('fermer_fenetre');
}

export async function partagerFichier(
  nomFichier: string,
  typeContenu: string,
  contenuBase64: string,
): Promise<Resultat<{ message: string }>> {
  const enregistrement = await enregistrerFichier(nomFichier, typeContenu, contenuBase64, false);
  if (!enregistrement.ok) return enregistrement;
  return { ok: true, message: `Fichier prêt à partager : ${enregistrement.chemin || nomFichier}` };
}

// ---------------------------------------------------------------------------------------------
// Adresses externes

function ouvrirDansNavigateur(url: string): void {
  window.open(url, '_blank', 'noopener,noreferrer');
}

// L'hôte n'ouvre que les adresses de sa règle d'autorisation ; un refus ou un échec retombe sur
// le navigateur (que la fenêtre de l'hôte, elle, n'ouvre pas).
async function ouvrirParHoteOuNavigateur(url: string): Promise<void> {
  const invoke = trouverPontHote();
  if (invoke) {
    try {
      await invoke('ouvrir_url_externe', { url });
      return;
    } catch {
      // repli navigateur ci-dessous
    }
  }
  ouvrirDansNavigateur(url);
}

export function adresseWhatsApp(
  message: string,
  numero: string = fabricant.telephoneSupport,
): string {
  const chiffres = numero.replace(/\D/g, '') || fabricant.telephoneSupport.replace(/\D/g, '');
  return `${fabricant.prefixeWhatsApp}${chiffres}?text=${encodeURIComponent(message)}`;
}

export async function envoyerMessageWhatsApp(
  message: string,
  numero: string = fabricant.telephoneSupport,
): Promise<{ ok: true; url: string; message: string }> {
  const url = adresseWhatsApp(message, numero);
  await ouvrirParHoteOuNavigateur(url);
  return {
    ok: true,
    url,
    message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
  };
}

/** Ouvre une adresse https:// ; toute autre adresse est refusée (false). */
export async function ouvrirLienExterne(url: string): Promise<boolean> {
  if (!/^https:\/\//i.test(url)) return false;
  await ouvrirParHoteOuNavigateur(url);
  return true;
}
