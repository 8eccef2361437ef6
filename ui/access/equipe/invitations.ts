// Invitations d'équipe : code à 6 chiffres tiré de la source aléatoire sûre, validité de
// 15 minutes, liste des 30 plus récentes, validation et message WhatsApp.
import { horodatageIso } from '../../core/horodatage';
import { IDENTITE } from '../../core/identite';

export const DUREE_INVITATION_MS = 900_000;
export const INVITATIONS_GARDEES = 30;
export const CLE_INVITATIONS = 'invitations_equipe';

export type StatutInvitation = 'active' | 'consommee' | 'annulee';

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: StatutInvitation;
}

/** Valeur 32 bits non signée de la source sûre (crypto.getRandomValues existe aussi en http://). */
function aleaSur(): number {
  return crypto.getRandomValues(new Uint32Array(1))[0]!;
}

/** Code à 6 chiffres : la valeur modulo 1 000 000, complétée de zéros à gauche. */
export function codeInvitation(alea: () => number = aleaSur): string {
  return String(alea() % 1_000_000).padStart(6, '0');
}

export function lienInvitation(base: string, code: string): string {
  return `${base.replace(/\/+$/, '')}/rejoindre-equipe?invite=${code}`;
}

export interface DestinataireInvitation {
  id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp?: string;
}

export function creerInvitation(
  compte: DestinataireInvitation,
  telephone: string,
  base: string,
  maintenant: number = Date.now(),
  alea?: () => number,
): Invitation {
  const code = codeInvitation(alea);
  const expire = maintenant + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: compte.id,
    identifiant: compte.identifiant,
    nom_complet: compte.nom_complet,
    telephone_whatsapp: telephone,
    lien_local: lienInvitation(base, code),
    cree_le: horodatageIso(new Date(maintenant)),
    expire_le: horodatageIso(new Date(expire)),
    expire_le_ms: expire,
    statut: 'active',
  };
}

/** La nouvelle invitation en tête ; au-delà de 30, les plus anciennes tombent. */
export function ajouterInvitation(
  liste: readonly Invitation[],
  nouvelle: Invitation,
): Invitation[] {
  return [nouvelle, ...liste].slice(0, INVITATIONS_GARDEES);
}

/** Échéance en millisecondes : `expire_le_ms`, sinon lue dans `expire_le`. */
export function echeanceMs(invitation: Pick<Invitation, 'expire_le' | 'expire_le_ms'>): number {
  return typeof invitation.expire_le_ms === 'number'
    ? invitation.expire_le_ms
    : Date.parse(invitation.expire_le);
}

export type Validation = { valide: true } | { valide: false; raison: string };

/** Première règle qui s'applique : annulée, utilisée, expirée (strictement après), code différent. */
export function validerInvitation(
  invitation: Invitation,
  codeSaisi: string,
  maintenant: number = Date.now(),
): Validation {
  if (invitation.statut === 'annulee')
    return { valide: false, raison: 'Cette invitation a été annulée.' };
  if (invitation.statut === 'consommee')
    return { valide: false, raison: 'Cette invitation a déjà été utilisée.' };
  if (maintenant > echeanceMs(invitation))
    return {
      valide: false,
      raison: 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    };
  if (invitation.code !== codeSaisi.trim())
    return { valide: false, raison: "Code d'invitation incorrect." };
  return { valide: true };
}

function heureLocale(ms: number): string {
  return new Date(ms).toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit' });
}

export function messageInvitation(
  invitation: Invitation,
  nomWifi: string,
  proprietaire: string,
  nomApplication: string = IDENTITE.nom,
): string {
  return [
    "*TOLVEX | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${invitation.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${nomApplication}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${nomWifi.trim() || "le réseau Wi-Fi de l'équipe"}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    invitation.lien_local,
    `Code d'invitation : *${invitation.code}*`,
    `Valable jusqu'à *${heureLocale(echeanceMs(invitation))}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${invitation.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${proprietaire}.`,
  ].join('\n');
}
