// Actions de l'écran d'équipe du principal : création d'un collaborateur et de son invitation,
// nouvelle invitation, révocation et réactivation, vérification d'un code. Chaque changement est
// publié aux appareils connectés ; l'issue s'affiche dans la barre de l'écran d'équipe.
import type { MessageInformation, TonMessage } from '../../composants/BarreInformation';
import type { EtatServeurWifi } from '../../core/hote';
import { type Compte, lireComptes } from '../compte';
import { hacherSecret } from '../hachage';
import type { Invitation } from './invitations';
import {
  basculerActif,
  creerCollaborateur,
  inviterDeNouveau,
  type SaisieCollaborateur,
  verifierCodeInvitation,
} from './operations-equipe';

export interface EtatEquipe {
  compte: Compte | null;
  comptes: Compte[];
  invitations: Invitation[];
  etatWifi: EtatServeurWifi;
}

export interface ChangementsEquipe {
  comptes?: Compte[];
  invitations?: Invitation[];
  invitationAffichee?: Invitation | null;
  messageEquipe?: MessageInformation | null;
}

export interface OptionsEquipe {
  lire: () => EtatEquipe;
  modifier: (c: ChangementsEquipe) => void;
  /** Partage Wi-Fi : publication du snapshot et cycle tout de suite. */
  partage: { publier: () => Promise<void>; cycle: () => Promise<void> };
}

export interface ActionsEquipe {
  surCreer: (saisie: SaisieCollaborateur) => Promise<boolean>;
  surInviter: (compte: Compte) => Promise<void>;
  surBasculerActif: (compte: Compte) => Promise<void>;
  surVerifier: (code: string) => Promise<boolean>;
  /** Barre d'information de l'écran d'équipe. */
  afficher: (texte: string, ton?: TonMessage) => void;
}

export function useEquipe({ lire, modifier, partage }: OptionsEquipe): ActionsEquipe {
  const auteur = () => lire().compte?.identifiant ?? 'proprietaire';
  // Les liens d'invitation visent le serveur Wi-Fi quand il tourne, sinon cette page.
  const baseLien = () => {
    const { actif, url_base } = lire().etatWifi;
    return actif && url_base ? url_base : window.location.origin;
  };
  const rechargerComptes = async () => modifier({ comptes: await lireComptes() });
  const afficher = (texte: string, ton: TonMessage = 'succes') =>
    modifier({ messageEquipe: { texte, ton } });

  return {
    surCreer: async (saisie) => {
      const e = lire();
      const r = await creerCollaborateur(
        saisie,
        e.comptes,
        e.invitations,
        baseLien(),
        auteur(),
        hacherSecret,
      );
      if (!r.ok) {
        afficher(r.message, 'erreur');
        return false;
      }
      modifier({ invitations: r.invitations, invitationAffichee: r.invitation });
      await rechargerComptes();
      await partage.publier();
      afficher(r.message);
      return true;
    },
    surInviter: async (c) => {
      const r = await inviterDeNouveau(c, lire().invitations, baseLien());
      if (!r.ok) return afficher(r.message, 'erreur');
      modifier({ invitations: r.invitations, invitationAffichee: r.invitation });
      await partage.publier();
      afficher(r.message);
    },
    surBasculerActif: async (c) => {
      const r = await basculerActif(c, auteur());
      if (!r) return;
      if (!r.ok) return afficher(r.message, 'erreur');
      await rechargerComptes();
      await partage.publier();
      await partage.cycle();
      afficher(r.message);
    },
    surVerifier: async (code) => {
      const r = await verifierCodeInvitation(code, lire().invitations);
      if (!r.ok) {
        afficher(r.message, 'erreur');
        return false;
      }
      modifier({ invitations: r.invitations });
      afficher(r.message);
      return true;
    },
    afficher,
  };
}
