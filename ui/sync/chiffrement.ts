// Chiffrement des sauvegardes : clé AES-256 dérivée de la phrase par PBKDF2-HMAC-SHA-256 (calcul
// confié au travailleur des empreintes, hors du fil de l'interface), puis AES-256-GCM avec
// l'étiquette de 16 octets à la suite du chiffré. L'enveloppe écrit ses octets en nombres JSON.
import { bytesToHex, hexToBytes } from '@noble/hashes/utils.js';
import { hacherSecret } from '../access/hachage';
import { ITERATIONS_PBKDF2 } from '../access/hachage-calcul';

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

async function deriverCle(phrase: string, sel: Uint8Array, iterations: number): Promise<CryptoKey> {
  const bits = hexToBytes(await hacherSecret(phrase, bytesToHex(sel), iterations));
  return crypto.subtle.importKey('raw', bits, 'AES-GCM', false, ['encrypt', 'decrypt']);
}

/** Chiffre un contenu (JSON compact en UTF-8) ; sel et IV neufs à chaque appel. */
export async function chiffrerSauvegarde(
  contenu: unknown,
  phrase: string,
  iterations: number = ITERATIONS_PBKDF2,
): Promise<EnveloppeSauvegarde> {
  if (phraseTropCourte(phrase))
    throw new Error('La phrase de sauvegarde doit contenir au moins 6 caractères.');
  const sel = crypto.getRandomValues(new Uint8Array(16));
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const cle = await deriverCle(phrase, sel, iterations);
  const clair = new TextEncoder().encode(JSON.stringify(contenu));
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
): Promise<unknown> {
  const iterations = enveloppe.iterations || ITERATIONS_PBKDF2;
  const cle = await deriverCle(phrase, enveloppe.sel, iterations);
  const clair = await crypto.subtle.decrypt(
    { name: 'AES-GCM', iv: enveloppe.iv },
    cle,
    enveloppe.donnees,
  );
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair));
}

// Le fichier s'écrit directement en octets ASCII : ni texte intermédiaire de 90 Mo, ni encodage
// UTF-8 d'un tel texte. Chaque octet est un nombre JSON sur sa ligne, indenté comme
// JSON.stringify(…, null, 2) l'écrit au deuxième niveau.
const encodeur = new TextEncoder();
const CHIFFRES = Array.from({ length: 256 }, (_, o) => encodeur.encode(String(o)));
const SEPARATEUR = encodeur.encode(',\n    ');
const OUVERTURE = encodeur.encode('[\n    ');
const FERMETURE = encodeur.encode('\n  ]');

// Listes jamais vides ici : sel (16), IV (12), chiffré suivi de l'étiquette (16 au moins).
function tailleListe(octets: Uint8Array): number {
  let n = OUVERTURE.length + FERMETURE.length + (octets.length - 1) * SEPARATEUR.length;
  for (const o of octets) n += CHIFFRES[o]!.length;
  return n;
}

function ecrireListe(sortie: Uint8Array, position: number, octets: Uint8Array): number {
  let p = position;
  sortie.set(OUVERTURE, p);
  p += OUVERTURE.length;
  for (let i = 0; i < octets.length; i += 1) {
    if (i > 0) {
      sortie.set(SEPARATEUR, p);
      p += SEPARATEUR.length;
    }
    const chiffres = CHIFFRES[octets[i]!]!;
    for (let k = 0; k < chiffres.length; k += 1) sortie[p++] = chiffres[k]!;
  }
  sortie.set(FERMETURE, p);
  return p + FERMETURE.length;
}

/** Octets du fichier : membres dans l'ordre fixé, indentation de deux espaces, octets en nombres. */
export function octetsEnveloppe(e: EnveloppeSauvegarde): Uint8Array<ArrayBuffer> {
  // Textes et listes alternent : texte, liste, texte, liste, texte, liste, texte.
  const textes = [
    `{\n  "version": ${JSON.stringify(e.version)},\n  "algorithme": ${JSON.stringify(e.algorithme)},` +
      `\n  "kdf": ${JSON.stringify(e.kdf)},\n  "iterations": ${JSON.stringify(e.iterations)},\n  "sel": `,
    ',\n  "iv": ',
    ',\n  "donnees": ',
    '\n}',
  ].map((t) => encodeur.encode(t));
  const listes = [e.sel, e.iv, e.donnees];
  const taille =
    textes.reduce((n, t) => n + t.length, 0) + listes.reduce((n, l) => n + tailleListe(l), 0);
  const sortie = new Uint8Array(taille);
  let p = 0;
  for (const [i, texte] of textes.entries()) {
    sortie.set(texte, p);
    p += texte.length;
    const liste = listes[i];
    if (liste) p = ecrireListe(sortie, p, liste);
  }
  return sortie;
}

function octets(valeur: unknown, nom: string): Uint8Array<ArrayBuffer> {
  if (!Array.isArray(valeur)) throw new Error(`${nom} absent`);
  const resultat = new Uint8Array(valeur.length);
  for (let i = 0; i < valeur.length; i += 1) {
    const o = valeur[i];
    if (!Number.isInteger(o) || o < 0 || o > 255) throw new Error(`${nom} : octet invalide`);
    resultat[i] = o;
  }
  return resultat;
}

/** Lit le texte d'un fichier de sauvegarde ; rejette s'il n'a pas la forme d'une enveloppe. */
export function lireEnveloppe(texte: string): EnveloppeSauvegarde {
  const brut: unknown = JSON.parse(texte);
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut))
    throw new Error('enveloppe absente');
  const e = brut as Record<string, unknown>;
  const iterations = e.iterations ?? 0;
  if (!Number.isInteger(iterations) || (iterations as number) < 0)
    throw new Error('itérations invalides');
  return {
    version: Number(e.version),
    algorithme: String(e.algorithme),
    kdf: String(e.kdf),
    iterations: iterations as number,
    sel: octets(e.sel, 'sel'),
    iv: octets(e.iv, 'iv'),
    donnees: octets(e.donnees, 'donnees'),
  };
}
