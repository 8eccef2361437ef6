// Mot de passe réseau du Propriétaire : sans lui, son compte n'entre pas par le Wi-Fi (le PIN du
// poste, six chiffres, ne suffit pas face au réseau). Empreinte sous le sel du compte, comme
// celle d'un collaborateur, publiée au serveur avec le snapshot suivant.
import type { Resultat } from '../core/resultat';
import { echec } from '../core/resultat';
import { ajouterJournal } from '../store/journal';
import { ecrireEnregistrement } from '../store/tables';
import { lireComptes, TABLE_COMPTES, type Compte } from './compte';
import { verifierConnexion } from './verification-connexion';

export const LONGUEUR_MIN_MOT_DE_PASSE_RESEAU = 8;

export interface SaisieMotDePasseReseau {
  pin: string;
  motDePasse: string;
  confirmation: string;
}

export async function definirMotDePasseReseau(
  identifiant: string,
  saisie: SaisieMotDePasseReseau,
  hacher: (secret: string, selHex: string) => Promise<string>,
): Promise<Resultat<{ message: string }>> {
  if (saisie.motDePasse.length < LONGUEUR_MIN_MOT_DE_PASSE_RESEAU)
    return {
      ok: false,
      message: `Le mot de passe réseau doit contenir au moins ${LONGUEUR_MIN_MOT_DE_PASSE_RESEAU} caractères.`,
    };
  if (saisie.confirmation !== saisie.motDePasse)
    return { ok: false, message: 'La confirmation du mot de passe réseau ne correspond pas.' };
  try {
    const controle = await verifierConnexion(await lireComptes(), identifiant, saisie.pin, hacher);
    if (!controle.ok) return { ok: false, message: controle.message };
    if (controle.compte.role !== 'proprietaire')
      return { ok: false, message: 'Seul le Propriétaire définit ici son mot de passe réseau.' };
    const compte: Compte = {
      ...controle.compte,
      mot_de_passe_hash_hex: await hacher(saisie.motDePasse, controle.compte.sel_hex),
    };
    await ecrireEnregistrement(TABLE_COMPTES, compte);
    await ajouterJournal(compte.identifiant, 'MOT_DE_PASSE_RESEAU', compte.identifiant, 'defini');
    return {
      ok: true,
      message:
        'Mot de passe réseau enregistré : votre compte peut se connecter par le Wi-Fi avec votre PIN et ce mot de passe.',
    };
  } catch (erreur) {
    return echec('Mot de passe réseau non enregistré', erreur);
  }
}
