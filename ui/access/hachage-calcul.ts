// Empreinte d'un secret (PIN ou mot de passe) : PBKDF2-HMAC-SHA-256, sel lu en octets depuis
// son écriture hexadécimale, 32 octets rendus en 64 chiffres hexadécimaux minuscules.
// WebCrypto quand la page est un contexte sécurisé ; sinon (collaborateur servi en http:// sur le
// réseau local, sans crypto.subtle) le cœur C++ compilé en WebAssembly, et @noble/hashes là où
// WebAssembly manque ou est refusé : les trois donnent les mêmes bits.
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, hexToBytes, utf8ToBytes } from '@noble/hashes/utils.js';
import octetsWasm from 'virtual:hachage-wasm';

export const ITERATIONS_PBKDF2 = 600_000;

export type MoteurHachage = 'webcrypto' | 'wasm' | 'noble';

export interface Empreinte {
  empreinte: string;
  /** Moteur qui a réellement calculé (le cœur WebAssembly peut céder la place à @noble/hashes). */
  moteur: MoteurHachage;
}

interface CoeurWasm {
  memory: WebAssembly.Memory;
  debut_zone(): number;
  pbkdf2_hmac_sha256(
    secret: number,
    tailleSecret: number,
    sel: number,
    tailleSel: number,
    iterations: number,
    sortie: number,
  ): void;
}

const TAILLE_PAGE_WASM = 65_536;
let coeurWasm: Promise<CoeurWasm | null> | undefined;

export function moteurDisponible(): MoteurHachage {
  if (globalThis.crypto?.subtle) return 'webcrypto';
  return typeof WebAssembly === 'object' ? 'wasm' : 'noble';
}

// Compilé une fois par fil ; une politique de contenu qui refuse la compilation donne null.
function chargerCoeurWasm(): Promise<CoeurWasm | null> {
  coeurWasm ??= WebAssembly.instantiate(Uint8Array.from(atob(octetsWasm), (c) => c.charCodeAt(0)))
    .then((r) => r.instance.exports as unknown as CoeurWasm)
    .catch(() => null);
  return coeurWasm;
}

async function pbkdf2Wasm(
  motDePasse: Uint8Array,
  sel: Uint8Array,
  iterations: number,
): Promise<Uint8Array | null> {
  const coeur = await chargerCoeurWasm();
  if (!coeur) return null;
  // Rien n'est attendu entre l'écriture des entrées et la lecture du résultat : deux demandes
  // simultanées ne se mélangent pas dans la mémoire du module.
  const debut = coeur.debut_zone();
  const posSel = debut + motDePasse.length;
  const posSortie = posSel + sel.length;
  const manque = posSortie + 32 - coeur.memory.buffer.byteLength;
  if (manque > 0) coeur.memory.grow(Math.ceil(manque / TAILLE_PAGE_WASM));
  const memoire = new Uint8Array(coeur.memory.buffer);
  memoire.set(motDePasse, debut);
  memoire.set(sel, posSel);
  coeur.pbkdf2_hmac_sha256(debut, motDePasse.length, posSel, sel.length, iterations, posSortie);
  const resultat = memoire.slice(posSortie, posSortie + 32);
  // Le secret ne reste pas dans la mémoire du module après le calcul.
  memoire.fill(0, debut, posSortie + 32);
  return resultat;
}

// Assez d'itérations pour que le moteur passe la compression à son compilateur optimisant.
const ITERATIONS_CHAUFFE = 20_000;

/**
 * Charge le moteur qui servira et, pour le cœur WebAssembly, le fait passer au compilateur
 * optimisant sur un secret sans valeur : la première vraie empreinte part à pleine vitesse.
 */
export async function preparerMoteur(): Promise<void> {
  if (moteurDisponible() === 'wasm')
    await pbkdf2Wasm(new Uint8Array(1), new Uint8Array(16), ITERATIONS_CHAUFFE);
}

export async function deriverEmpreinte(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
  moteur: MoteurHachage = moteurDisponible(),
): Promise<Empreinte> {
  if (!Number.isInteger(iterations) || iterations < 1 || iterations > 0xffff_ffff) {
    throw new Error(`Nombre d'itérations invalide : ${iterations}`);
  }
  const sel = hexToBytes(selHex);
  const motDePasse = utf8ToBytes(secret);
  if (moteur === 'webcrypto') {
    const subtle = globalThis.crypto.subtle;
    const cle = await subtle.importKey('raw', motDePasse, 'PBKDF2', false, ['deriveBits']);
    const bits = await subtle.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
      cle,
      256,
    );
    return { empreinte: bytesToHex(new Uint8Array(bits)), moteur };
  }
  if (moteur === 'wasm') {
    const octets = await pbkdf2Wasm(motDePasse, sel, iterations);
    if (octets) return { empreinte: bytesToHex(octets), moteur };
  }
  const octets = pbkdf2(sha256, motDePasse, sel, { c: iterations, dkLen: 32 });
  return { empreinte: bytesToHex(octets), moteur: 'noble' };
}

export async function calculerHachage(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
  moteur: MoteurHachage = moteurDisponible(),
): Promise<string> {
  return (await deriverEmpreinte(secret, selHex, iterations, moteur)).empreinte;
}

/** Nouveau sel de compte : 16 octets aléatoires sûrs, en 32 chiffres hexadécimaux minuscules. */
export function nouveauSel(): string {
  return bytesToHex(crypto.getRandomValues(new Uint8Array(16)));
}
