// Opérations de l'écran d'équipe sur le magasin du principal : création d'un collaborateur et de
// son invitation, nouvelle invitation, révocation et réactivation, vérification d'un code.
import { horodatageIso } from '../../core/horodatage';
import { echec, type Resultat } from '../../core/resultat';
import { nouvelUuid } from '../../core/uuid';
import { ajouterJournal } from '../../store/journal';
import { ecrireEnregistrement, ecrireValeur } from '../../store/tables';
import { compteParIdentifiant, TABLE_COMPTES, type Compte } from '../compte';
import { nouveauSel } from '../hachage-calcul';
import { FORMAT_PIN } from '../verification-connexion';
import {
  ajouterInvitation,
  CLE_INVITATIONS,
  creerInvitation,
  validerInvitation,
  type Invitation,
} from './invitations';

export type RoleCollaborateur = 'gestionnaire' | 'operateur' | 'lecteur';

export interface SaisieCollaborateur {
  nomComplet: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: RoleCollaborateur;
  telephone: string;
}

export type Hacher = (secret: string, selHex: string) => Promise<string>;

type ResultatInvitation = Resultat<{
  message: string;
  invitation: Invitation;
  invitations: Invitation[];
}>;

async function enregistrerInvitations(liste: Invitation[]): Promise<void> {
  await ecrireValeur('meta', CLE_INVITATIONS, liste);
}

/** Premier défaut de la saisie dans l'ordre de contrôle, null quand elle est recevable. */
export function erreurSaisieCollaborateur(
  s: SaisieCollaborateur,
  comptes: readonly Compte[],
): string | null {
  if (
    s.nomComplet.trim() === '' ||
    s.identifiant.trim() === '' ||
    s.motDePasse.length < 6 ||
    !FORMAT_PIN.test(s.pin)
  )
    return "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
  if (compteParIdentifiant(comptes, s.identifiant))
    return 'Cet identifiant existe déjà sur cet appareil.';
  return null;
}

export async function creerCollaborateur(
  s: SaisieCollaborateur,
  comptes: readonly Compte[],
  invitations: readonly Invitation[],
  baseLien: string,
  auteur: string,
  hacher: Hacher,
): Promise<ResultatInvitation & { compte?: Compte }> {
  const erreur = erreurSaisieCollaborateur(s, comptes);
  if (erreur) return { ok: false, message: erreur };
  try {
    const identifiant = s.identifiant.trim().toLowerCase();
    const sel_hex = nouveauSel();
    const [pin_hash_hex, mot_de_passe_hash_hex] = await Promise.all([
      hacher(s.pin, sel_hex),
      hacher(s.motDePasse, sel_hex),
    ]);
    const compte: Compte = {
      id: nouvelUuid(),
      identifiant,
      nom_affiche: identifiant,
      nom_complet: s.nomComplet.trim(),
      role: s.role,
      sel_hex,
      pin_hash_hex,
      mot_de_passe_hash_hex,
      actif: true,
      premier_acces: true,
      telephone_whatsapp: s.telephone.trim(),
      cree_le: horodatageIso(),
    };
    await ecrireEnregistrement(TABLE_COMPTES, compte);
    const invitation = creerInvitation(compte, compte.telephone_whatsapp ?? '', baseLien);
    const liste = ajouterInvitation(invitations, invitation);
    await enregistrerInvitations(liste);
    await ajouterJournal(auteur, 'AJOUT_COLLABORATEUR', identifiant, s.role);
    return {
      ok: true,
      compte,
      invitation,
      invitations: liste,
      message: `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
    };
  } catch (e) {
    return echec('Création du collaborateur impossible', e);
  }
}

export async function inviterDeNouveau(
  compte: Compte,
  invitations: readonly Invitation[],
  baseLien: string,
): Promise<ResultatInvitation> {
  try {
    const invitation = creerInvitation(compte, compte.telephone_whatsapp ?? '', baseLien);
    const liste = ajouterInvitation(invitations, invitation);
    await enregistrerInvitations(liste);
    return {
      ok: true,
      invitation,
      invitations: liste,
      message: `Nouvelle invitation 15 minutes générée pour ${compte.nom_complet} : code ${invitation.code}.`,
    };
  } catch (e) {
    return echec('Invitation impossible', e);
  }
}

/** Révoque ou réactive ; sans effet sur un compte propriétaire (null). */
export async function basculerActif(
  compte: Compte,
  auteur: string,
): Promise<Resultat<{ message: string }> | null> {
  if (compte.role === 'proprietaire') return null;
  try {
    const actif = !compte.actif;
    await ecrireEnregistrement(TABLE_COMPTES, { ...compte, actif });
    await ajouterJournal(
      auteur,
      actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB',
      compte.identifiant,
      compte.role,
    );
    return {
      ok: true,
      message: actif
        ? `Compte ${compte.identifiant} réactivé.`
        : `Accès de ${compte.identifiant} révoqué immédiatement.`,
    };
  } catch (e) {
    return echec('Changement d’accès impossible', e);
  }
}

export async function verifierCodeInvitation(
  codeSaisi: string,
  invitations: readonly Invitation[],
  maintenant: number = Date.now(),
): Promise<Resultat<{ message: string; invitations: Invitation[] }>> {
  const code = codeSaisi.trim();
  if (!/^\d{6}$/.test(code))
    return { ok: false, message: "Saisissez le code d'invitation à 6 chiffres." };
  const trouvee = invitations.find((i) => i.code === code);
  if (!trouvee)
    return {
      ok: false,
      message: "Aucun code d'invitation correspondant trouvé sur cet appareil maître.",
    };
  const validation = validerInvitation(trouvee, code, maintenant);
  if (!validation.valide) return { ok: false, message: validation.raison || 'Code refusé.' };
  try {
    const liste = invitations.map((i) =>
      i === trouvee ? { ...i, statut: 'consommee' as const } : i,
    );
    await enregistrerInvitations(liste);
    await ajouterJournal(trouvee.identifiant, 'INVITATION_VALIDEE', code, '15min_ok');
    return {
      ok: true,
      invitations: liste,
      message: `Invitation ${code} vérifiée et validée pour ${trouvee.nom_complet} (${trouvee.identifiant}). Ce collaborateur peut se connecter.`,
    };
  } catch (e) {
    return echec('Vérification impossible', e);
  }
}
