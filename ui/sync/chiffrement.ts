// Chiffrement des sauvegardes : clé AES-256 dérivée de la phrase par PBKDF2-HMAC-SHA-256 (calcul
// confié au travailleur des empreintes, hors du fil de l'interface), puis AES-256-GCM avec
// l'étiquette de 16 octets à la suite du chiffré. L'enveloppe écrit ses octets en nombres JSON.
import { bytesToHex, hexToBytes } from '@noble/hashes/utils.js';
import { ITERATIONS_PBKDF2 } from '../access/hachage-calcul';
import { formaterCompte } from '../core/nombres';
import { deriverAnnulable } from './derivation';

export const LONGUEUR_MIN_PHRASE = 6;

export interface EnveloppeSauvegarde {
  version: number;
  algorithme: string;
  kdf: string;
  iterations: number;
  sel: Uint8Array<ArrayBuffer>;
  iv: Uint8Array<ArrayBuffer>;
  /** Chiffré suivi de l'étiquette GCM. */
  donnees: Uint8Array<ArrayBuffer>;
}

/** Longueur d'une phrase en caractères (points de code), non en unités UTF-16. */
export function phraseTropCourte(phrase: string | undefined): boolean {
  return !phrase || Array.from(phrase).length < LONGUEUR_MIN_PHRASE;
}

async function deriverCle(
  phrase: string,
  sel: Uint8Array,
  iterations: number,
  signal?: AbortSignal,
): Promise<CryptoKey> {
  const bits = hexToBytes(await deriverAnnulable(phrase, bytesToHex(sel), iterations, signal));
  return crypto.subtle.importKey('raw', bits, 'AES-GCM', false, ['encrypt', 'decrypt']);
}

/** Chiffre un contenu (JSON compact en UTF-8) ; sel et IV neufs à chaque appel. */
export async function chiffrerSauvegarde(
  contenu: Record<string, unknown>,
  phrase: string,
  iterations: number = ITERATIONS_PBKDF2,
  signal?: AbortSignal,
): Promise<EnveloppeSauvegarde> {
  if (phraseTropCourte(phrase))
    throw new Error('La phrase de sauvegarde doit contenir au moins 6 caractères.');
  const sel = crypto.getRandomValues(new Uint8Array(16));
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const cle = await deriverCle(phrase, sel, iterations, signal);
  const clair = contenuEnOctets(contenu);
  const donnees = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, cle, clair));
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel,
    iv,
    donnees,
  };
}

/**
 * Déchiffre avec le sel, l'IV et les itérations de l'enveloppe (600 000 quand absentes ou nulles).
 * Rejette si la clé est fausse, les données altérées (étiquette GCM) ou le clair n'est pas du JSON.
 */
export async function dechiffrerSauvegarde(
  enveloppe: EnveloppeSauvegarde,
  phrase: string,
  signal?: AbortSignal,
): Promise<unknown> {
  const iterations = enveloppe.iterations || ITERATIONS_PBKDF2;
  const cle = await deriverCle(phrase, enveloppe.sel, iterations, signal);
  const clair = await crypto.subtle.decrypt(
    { name: 'AES-GCM', iv: enveloppe.iv },
    cle,
    enveloppe.donnees,
  );
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair));
}

// Le fichier s'écrit en parties d'octets ASCII : le chiffré est mis en texte tranche par tranche,
// si bien qu'aucun texte ni tableau unique ne grandit avec la base (au-delà de ~46 Mo de données,
// un seul texte dépassait la limite des chaînes). Chaque octet est un nombre JSON sur sa ligne,
// indenté comme JSON.stringify(…, null, 2) l'écrit au deuxième niveau.
const encodeur = new TextEncoder();
const SEPARATEUR = encodeur.encode(',\n    ');
const OUVERTURE = encodeur.encode('[\n    ');
const FERMETURE = encodeur.encode('\n  ]');
const VIRGULE = 44;
const SAUT = 10;
const ESPACE = 32;
const ZERO = 48;

/** Octets du chiffré mis en texte par partie (1 Mio de chiffré → ~4,6 Mio de texte). */
export const OCTETS_PAR_PARTIE = 1 << 20;

/** Texte d'une tranche d'une liste d'octets ; la première s'ouvre par « [ », les suivantes par « , ».
 *  Écrit octet par octet dans le tableau de sortie : un appel de copie par nombre coûtait plus
 *  que la mise en texte elle-même. */
function trancheEnTexte(octets: Uint8Array, premiere: boolean): Uint8Array<ArrayBuffer> {
  const entree = premiere ? OUVERTURE : SEPARATEUR;
  let taille = entree.length + (octets.length - 1) * SEPARATEUR.length + octets.length;
  for (let i = 0; i < octets.length; i += 1) {
    const o = octets[i]!;
    taille += (o >= 10 ? 1 : 0) + (o >= 100 ? 1 : 0);
  }
  const s = new Uint8Array(taille);
  s.set(entree, 0);
  let p = entree.length;
  for (let i = 0; i < octets.length; i += 1) {
    const o = octets[i]!;
    if (i > 0) {
      s[p] = VIRGULE;
      s[p + 1] = SAUT;
      s[p + 2] = ESPACE;
      s[p + 3] = ESPACE;
      s[p + 4] = ESPACE;
      s[p + 5] = ESPACE;
      p += 6;
    }
    if (o >= 100) {
      const centaines = (o / 100) | 0;
      const dizaines = ((o % 100) / 10) | 0;
      s[p] = ZERO + centaines;
      s[p + 1] = ZERO + dizaines;
      s[p + 2] = ZERO + (o % 10);
      p += 3;
    } else if (o >= 10) {
      s[p] = ZERO + ((o / 10) | 0);
      s[p + 1] = ZERO + (o % 10);
      p += 2;
    } else {
      s[p] = ZERO + o;
      p += 1;
    }
  }
  return s;
}

// Listes jamais vides ici : sel (16), IV (12), chiffré suivi de l'étiquette (16 au moins).
function listeEnParties(octets: Uint8Array, octetsParPartie: number): Uint8Array<ArrayBuffer>[] {
  const parties: Uint8Array<ArrayBuffer>[] = [];
  for (let debut = 0; debut < octets.length; debut += octetsParPartie)
    parties.push(trancheEnTexte(octets.subarray(debut, debut + octetsParPartie), debut === 0));
  parties.push(FERMETURE);
  return parties;
}

/**
 * Parties du fichier, à écrire à la suite : membres dans l'ordre fixé, indentation de deux
 * espaces, octets en nombres. Mises bout à bout, elles forment exactement l'enveloppe en JSON.
 */
export function partiesEnveloppe(
  e: EnveloppeSauvegarde,
  octetsParPartie: number = OCTETS_PAR_PARTIE,
): Uint8Array<ArrayBuffer>[] {
  const texte = (t: string) => encodeur.encode(t);
  return [
    texte(
      `{\n  "version": ${JSON.stringify(e.version)},\n  "algorithme": ${JSON.stringify(e.algorithme)},` +
        `\n  "kdf": ${JSON.stringify(e.kdf)},\n  "iterations": ${JSON.stringify(e.iterations)},\n  "sel": `,
    ),
    ...listeEnParties(e.sel, octetsParPartie),
    texte(',\n  "iv": '),
    ...listeEnParties(e.iv, octetsParPartie),
    texte(',\n  "donnees": '),
    ...listeEnParties(e.donnees, octetsParPartie),
    texte('\n}'),
  ];
}

/**
 * Octets UTF-8 du JSON compact d'un contenu, identiques à JSON.stringify : les listes du premier
 * niveau (les tables) sont écrites fiche par fiche, sans texte de la taille de la base.
 */
export function contenuEnOctets(contenu: Record<string, unknown>): Uint8Array<ArrayBuffer> {
  const morceaux: Uint8Array[] = [];
  const ajouter = (t: string) => morceaux.push(encodeur.encode(t));
  let premier = true;
  ajouter('{');
  for (const [cle, valeur] of Object.entries(contenu)) {
    const texte = Array.isArray(valeur) ? undefined : JSON.stringify(valeur);
    if (!Array.isArray(valeur) && texte === undefined) continue;
    ajouter(`${premier ? '' : ','}${JSON.stringify(cle)}:`);
    premier = false;
    if (texte !== undefined) {
      ajouter(texte);
      continue;
    }
    ajouter('[');
    for (const [i, element] of (valeur as unknown[]).entries())
      ajouter(`${i > 0 ? ',' : ''}${JSON.stringify(element) ?? 'null'}`);
    ajouter(']');
  }
  ajouter('}');
  const sortie = new Uint8Array(morceaux.reduce((n, m) => n + m.length, 0));
  let p = 0;
  for (const m of morceaux) {
    sortie.set(m, p);
    p += m.length;
  }
  return sortie;
}

/** Bornes des itérations lues : au-delà, la dérivation figerait l'application pendant des heures. */
export const ITERATIONS_MIN = 1000;
export const ITERATIONS_MAX = 10_000_000;

export class EnveloppeInvalide extends Error {}

/**
 * Lecteur d'une enveloppe JSON directement sur les octets du fichier : les trois listes d'octets
 * vont dans des tableaux d'octets sans passer par un texte de la taille du fichier.
 */
class LecteurEnveloppe {
  private p = 0;
  constructor(private readonly o: Uint8Array) {}

  private erreur(raison: string): never {
    throw new EnveloppeInvalide(`${raison} (octet ${this.p})`);
  }

  private blancs(): void {
    const o = this.o;
    while (
      this.p < o.length &&
      (o[this.p] === 32 || o[this.p] === 10 || o[this.p] === 13 || o[this.p] === 9)
    )
      this.p += 1;
  }

  private attendre(c: number): void {
    this.blancs();
    if (this.o[this.p] !== c) this.erreur(`« ${String.fromCharCode(c)} » attendu`);
    this.p += 1;
  }

  /** Fin d'une valeur simple (nombre, littéral) ou d'un texte, à partir de la position courante. */
  private finValeur(): number {
    const o = this.o;
    let q = this.p;
    if (o[q] === 34) {
      q += 1;
      while (q < o.length && o[q] !== 34) q += o[q] === 92 ? 2 : 1;
      if (q >= o.length) this.erreur('texte non terminé');
      return q + 1;
    }
    while (q < o.length && ![44, 125, 93, 32, 10, 13, 9].includes(o[q]!)) q += 1;
    return q;
  }

  private simple(): unknown {
    this.blancs();
    const fin = this.finValeur();
    const texte = new TextDecoder().decode(this.o.subarray(this.p, fin));
    this.p = fin;
    try {
      return JSON.parse(texte);
    } catch {
      return this.erreur('valeur illisible');
    }
  }

  /** Passe une valeur imbriquée d'un membre inconnu, crochets comptés hors des textes. */
  private passer(): void {
    this.blancs();
    const c = this.o[this.p];
    if (c !== 123 && c !== 91) {
      this.simple();
      return;
    }
    let profondeur = 0;
    do {
      const x = this.o[this.p];
      if (x === undefined) this.erreur('valeur non terminée');
      if (x === 34) {
        this.p = this.finValeur();
        continue;
      }
      if (x === 123 || x === 91) profondeur += 1;
      if (x === 125 || x === 93) profondeur -= 1;
      this.p += 1;
    } while (profondeur > 0);
  }

  private octets(nom: string): Uint8Array<ArrayBuffer> {
    this.attendre(91);
    let sortie = new Uint8Array(1024);
    let n = 0;
    this.blancs();
    if (this.o[this.p] === 93) {
      this.p += 1;
      return sortie.subarray(0, 0);
    }
    for (;;) {
      this.blancs();
      let valeur = 0;
      let chiffres = 0;
      for (let c = this.o[this.p]!; c >= 48 && c <= 57; c = this.o[this.p]!) {
        valeur = valeur * 10 + (c - 48);
        chiffres += 1;
        this.p += 1;
      }
      if (chiffres === 0 || chiffres > 3 || valeur > 255) this.erreur(`${nom} : octet invalide`);
      if (n === sortie.length) {
        const plus = new Uint8Array(sortie.length * 2);
        plus.set(sortie);
        sortie = plus;
      }
      sortie[n++] = valeur;
      this.blancs();
      const c = this.o[this.p];
      this.p += 1;
      if (c === 93) return sortie.slice(0, n);
      if (c !== 44) this.erreur(`${nom} : « , » ou « ] » attendu`);
    }
  }

  lire(): EnveloppeSauvegarde {
    const membres: Record<string, unknown> = {};
    this.attendre(123);
    this.blancs();
    if (this.o[this.p] === 125) this.p += 1;
    else
      for (;;) {
        const cle = this.simple();
        if (typeof cle !== 'string') this.erreur('nom de membre attendu');
        this.attendre(58);
        if (cle === 'sel' || cle === 'iv' || cle === 'donnees') membres[cle] = this.octets(cle);
        else if (['version', 'algorithme', 'kdf', 'iterations'].includes(cle))
          membres[cle] = this.simple();
        else this.passer();
        this.blancs();
        const c = this.o[this.p];
        this.p += 1;
        if (c === 125) break;
        if (c !== 44) this.erreur('« , » ou « } » attendu');
      }
    this.blancs();
    if (this.p !== this.o.length) this.erreur('contenu après l’enveloppe');
    for (const nom of ['sel', 'iv', 'donnees'])
      if (!(membres[nom] instanceof Uint8Array)) throw new EnveloppeInvalide(`${nom} absent`);
    const iterations = membres.iterations ?? 0;
    if (!Number.isInteger(iterations) || (iterations as number) < 0)
      throw new EnveloppeInvalide('itérations invalides');
    return {
      version: Number(membres.version),
      algorithme: String(membres.algorithme),
      kdf: String(membres.kdf),
      iterations: iterations as number,
      sel: membres.sel as Uint8Array<ArrayBuffer>,
      iv: membres.iv as Uint8Array<ArrayBuffer>,
      donnees: membres.donnees as Uint8Array<ArrayBuffer>,
    };
  }
}

/** Lit les octets d'un fichier de sauvegarde ; rejette s'il n'a pas la forme d'une enveloppe. */
export function lireEnveloppe(octets: Uint8Array): EnveloppeSauvegarde {
  return new LecteurEnveloppe(octets).lire();
}

/** Nombre d'itérations hors des bornes admises, ou undefined (0 ou absent valent 600 000). */
export function refusIterations(iterations: number): string | undefined {
  if (iterations === 0 || (iterations >= ITERATIONS_MIN && iterations <= ITERATIONS_MAX))
    return undefined;
  return `nombre d'itérations ${formaterCompte(iterations)} hors des bornes admises (${formaterCompte(ITERATIONS_MIN)} à ${formaterCompte(ITERATIONS_MAX)})`;
}
