// Contrôle de connexion de l'écran de déverrouillage, dans l'ordre fixé : identifiant, format
// du PIN, compte trouvé, compte actif, puis empreinte du PIN sous le sel du compte.
import { echec } from '../core/resultat';
import type { Compte } from './compte';
import { compteParIdentifiant } from './compte';

export type ResultatConnexion =
  | { ok: true; compte: Compte }
  | { ok: false; message: string; viderPin: boolean };

export const MESSAGES_CONNEXION = {
  identifiantVide: 'Sélectionnez ou saisissez votre identifiant.',
  pinFormat: 'Saisissez votre code PIN personnel à 6 chiffres.',
  introuvable: 'Identifiant introuvable sur cet appareil.',
  revoque: 'Ce compte a été révoqué par le Propriétaire.',
  pinIncorrect: 'Code PIN incorrect. Veuillez réessayer.',
} as const;

export const FORMAT_PIN = /^\d{6}$/;

export async function verifierConnexion(
  comptes: readonly Compte[],
  identifiant: string,
  pin: string,
  hacher: (secret: string, selHex: string) => Promise<string>,
): Promise<ResultatConnexion> {
  if (identifiant.trim() === '')
    return { ok: false, message: MESSAGES_CONNEXION.identifiantVide, viderPin: false };
  if (!FORMAT_PIN.test(pin))
    return { ok: false, message: MESSAGES_CONNEXION.pinFormat, viderPin: false };
  const compte = compteParIdentifiant(comptes, identifiant);
  if (!compte) return { ok: false, message: MESSAGES_CONNEXION.introuvable, viderPin: false };
  if (compte.actif !== true)
    return { ok: false, message: MESSAGES_CONNEXION.revoque, viderPin: false };
  let empreinte: string;
  try {
    empreinte = await hacher(pin, compte.sel_hex);
  } catch (erreur) {
    return {
      ok: false,
      message: echec('Vérification du code PIN impossible', erreur).message,
      viderPin: true,
    };
  }
  if (!egaliteComplete(empreinte, compte.pin_hash_hex)) {
    return { ok: false, message: MESSAGES_CONNEXION.pinIncorrect, viderPin: true };
  }
  return { ok: true, compte };
}

/** Comparaison sur toute la longueur, sans sortie anticipée au premier écart. */
function egaliteComplete(a: string, b: unknown): boolean {
  if (typeof b !== 'string' || a.length !== b.length) return false;
  let difference = 0;
  for (let i = 0; i < a.length; i++) difference |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return difference === 0;
}
