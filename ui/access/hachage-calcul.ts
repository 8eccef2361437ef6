// Empreinte d'un secret (PIN ou mot de passe) : PBKDF2-HMAC-SHA-256, sel lu en octets depuis
// son écriture hexadécimale, 32 octets rendus en 64 chiffres hexadécimaux minuscules.
// WebCrypto quand la page est un contexte sécurisé ; @noble/hashes sinon (collaborateur servi
// en http:// sur le réseau local, sans crypto.subtle) : les deux donnent les mêmes bits.
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, hexToBytes, utf8ToBytes } from '@noble/hashes/utils.js';

export const ITERATIONS_PBKDF2 = 600_000;

export type MoteurHachage = 'webcrypto' | 'noble';

export function moteurDisponible(): MoteurHachage {
  return globalThis.crypto?.subtle ? 'webcrypto' : 'noble';
}

export async function calculerHachage(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
  moteur: MoteurHachage = moteurDisponible(),
): Promise<string> {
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
    return bytesToHex(new Uint8Array(bits));
  }
  return bytesToHex(pbkdf2(sha256, motDePasse, sel, { c: iterations, dkLen: 32 }));
}

/** Nouveau sel de compte : 16 octets aléatoires sûrs, en 32 chiffres hexadécimaux minuscules. */
export function nouveauSel(): string {
  return bytesToHex(crypto.getRandomValues(new Uint8Array(16)));
}
