// Empreinte SHA-256 calculée de façon synchrone : elle peut être prise au milieu d'une transaction
// IndexedDB, qu'une attente étrangère (crypto.subtle) validerait trop tôt.
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

const encodeur = new TextEncoder();

/** SHA-256 des octets UTF-8 d'un texte, en 64 chiffres hexadécimaux minuscules. */
export function empreinteSha256(texte: string): string {
  return bytesToHex(sha256(encodeur.encode(texte)));
}
