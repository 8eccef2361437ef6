// Jonction par code d'invitation et connexion du collaborateur, contrôles dans l'ordre : les
// secrets ne quittent jamais le navigateur, seules leurs empreintes partent au serveur.
import { nouveauSel } from '../access/hachage-calcul';
import { erreurServeur, type ApiCollaborateur } from './api-collaborateur';

/** Ce que la jonction ou la demande de sel ont appris du compte. */
export interface EtatJonction {
  identifiant: string;
  nom: string;
  sel: string | null;
  aMotDePasse: boolean;
  premierAcces: boolean;
  /** Code validé ; l'identifiant est alors en lecture seule. */
  code: string;
}

export const JONCTION_VIDE: EtatJonction = {
  identifiant: '',
  nom: '',
  sel: null,
  aMotDePasse: false,
  premierAcces: false,
  code: '',
};

export interface SaisieConnexion {
  identifiant: string;
  motDePasse: string;
  pin: string;
  nouveauMdp: string;
  confirmationMdp: string;
  nouveauPin: string;
  confirmationPin: string;
}

export type Hacher = (secret: string, selHex: string) => Promise<string>;

const SIX_CHIFFRES = /^\d{6}$/;

export async function rejoindre(
  code: string,
  api: ApiCollaborateur,
  appareil: string,
): Promise<{ ok: true; jonction: EtatJonction; info: string } | { ok: false; message: string }> {
  if (!SIX_CHIFFRES.test(code.trim()))
    return {
      ok: false,
      message: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
    };
  const r = await api.rejoindre(code, appareil);
  if (!r.reseau)
    return {
      ok: false,
      message: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.",
    };
  const c = r.corps;
  if (c.ok !== true || !c.identifiant || !c.sel_hex)
    return {
      ok: false,
      message: erreurServeur(r, "Code d'invitation refusé par l'appareil maître."),
    };
  const identifiant = String(c.identifiant);
  const nom = String(c.nom_complet || identifiant);
  const premierAcces = c.premier_acces === true;
  return {
    ok: true,
    jonction: {
      identifiant,
      nom,
      sel: String(c.sel_hex),
      aMotDePasse: c.a_mot_de_passe === true,
      premierAcces,
      code: code.trim(),
    },
    info: premierAcces
      ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
      : `Invitation validée pour ${nom}. Saisissez vos identifiants.`,
  };
}

export interface SuccesConnexion {
  token: string;
  compte: Record<string, unknown>;
  structure?: Record<string, unknown>;
}

export type IssueConnexion =
  | { ok: true; succes: SuccesConnexion; jonction: EtatJonction }
  | { ok: false; message: string; jonction: EtatJonction };

/** Contrôles de la personnalisation du premier accès, dans l'ordre ; null quand tout va. */
export function erreurPersonnalisation(s: SaisieConnexion, aMotDePasse: boolean): string | null {
  if (s.nouveauMdp.length < 6)
    return 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.';
  if (s.confirmationMdp !== s.nouveauMdp)
    return 'La confirmation du nouveau mot de passe ne correspond pas.';
  if (aMotDePasse && s.nouveauMdp === s.motDePasse)
    return 'Choisissez un mot de passe différent du mot de passe initial.';
  if (!SIX_CHIFFRES.test(s.nouveauPin))
    return 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.';
  if (s.confirmationPin !== s.nouveauPin)
    return 'La confirmation du nouveau PIN ne correspond pas.';
  if (s.nouveauPin === s.pin) return 'Choisissez un PIN personnel différent du PIN initial.';
  return null;
}

export async function seConnecter(
  s: SaisieConnexion,
  jonctionDepart: EtatJonction,
  api: ApiCollaborateur,
  hacher: Hacher,
  appareil: string,
): Promise<IssueConnexion> {
  let jonction = jonctionDepart;
  const refus = (message: string): IssueConnexion => ({ ok: false, message, jonction });
  const identifiant = s.identifiant.trim().toLowerCase();
  if (identifiant === '') return refus('Saisissez votre identifiant collaborateur.');
  if (!SIX_CHIFFRES.test(s.pin)) return refus('Saisissez votre code PIN à 6 chiffres.');
  if (!jonction.sel) {
    const r = await api.sel(identifiant);
    if (!r.reseau || r.corps.ok !== true || !r.corps.sel_hex)
      return refus(erreurServeur(r, "Compte collaborateur introuvable sur l'appareil maître."));
    jonction = {
      ...jonction,
      identifiant,
      sel: String(r.corps.sel_hex),
      aMotDePasse: r.corps.a_mot_de_passe === true,
      premierAcces: r.corps.premier_acces === true,
    };
    if (jonction.premierAcces && (s.nouveauMdp === '' || s.nouveauPin === ''))
      return refus(
        'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
      );
  }
  if (jonction.aMotDePasse && s.motDePasse === '') return refus('Saisissez votre mot de passe.');
  if (jonction.premierAcces) {
    const erreur = erreurPersonnalisation(s, jonction.aMotDePasse);
    if (erreur) return refus(erreur);
  }

  const sel = jonction.sel as string;
  const nouveau = SIX_CHIFFRES.test(s.nouveauPin) ? nouveauSel() : '';
  const [pinHash, mdpHash, nouveauPinHash, nouveauMdpHash] = await Promise.all([
    hacher(s.pin, sel),
    s.motDePasse ? hacher(s.motDePasse, sel) : Promise.resolve(''),
    nouveau ? hacher(s.nouveauPin, nouveau) : Promise.resolve(''),
    nouveau && s.nouveauMdp.length >= 6 ? hacher(s.nouveauMdp, nouveau) : Promise.resolve(''),
  ]);
  const r = await api.connexion({
    identifiant,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: mdpHash,
    code_invite: jonction.code,
    nouveau_sel_hex: nouveau,
    nouveau_pin_hash_hex: nouveauPinHash,
    nouveau_mdp_hash_hex: nouveauMdpHash,
    device_label: appareil,
  });
  if (!r.reseau) return refus("Erreur de communication avec l'appareil maître sur le Wi-Fi local.");
  const c = r.corps;
  const compte = c.compte;
  if (c.ok !== true || typeof c.token !== 'string' || typeof compte !== 'object' || compte === null)
    return refus(erreurServeur(r, "Connexion refusée par l'appareil maître."));
  const structure = c.structure;
  return {
    ok: true,
    jonction,
    succes: {
      token: c.token,
      compte: compte as Record<string, unknown>,
      ...(typeof structure === 'object' && structure !== null
        ? { structure: structure as Record<string, unknown> }
        : {}),
    },
  };
}
