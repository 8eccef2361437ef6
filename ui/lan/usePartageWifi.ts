// Partage Wi-Fi du poste principal tenu par la racine : bascule du serveur, cycle toutes les
// 2 secondes tant qu'il est actif dans l'hôte, publication immédiate, révocation d'un appareil.
import { useCallback, useEffect, useMemo, useRef } from 'preact/hooks';
import {
  arreterPartageWifi,
  demarrerPartageWifi,
  estDansHote,
  etatWifiParDefaut,
  publierDeltaWifi,
  publierSnapshotWifi,
  revoquerAppareilWifi,
  tirerMutationsWifi,
  type EtatServeurWifi,
} from '../core/hote';
import { texteErreur } from '../core/resultat';
import { ajouterJournal } from '../store/journal';
import type { Compte } from '../access/compte';
import { lienInvitation, type Invitation } from '../access/equipe/invitations';
import type { MessageInformation } from '../composants/BarreInformation';
import type { Structure } from '../core/structure';
import { creerCoordination, PERIODE_CYCLE_MS, type Tirage } from './coordination';

/** Session d'un appareil telle que le serveur la décrit. */
export interface SessionWifi {
  token: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  derniere_activite_ms: number;
}

export interface EtatPartage {
  compte: Compte | null;
  structure: Structure;
  invitations: Invitation[];
  invitationAffichee: Invitation | null;
  etatWifi: EtatServeurWifi;
}

export interface ChangementsPartage {
  comptes?: Compte[];
  invitations?: Invitation[];
  invitationAffichee?: Invitation | null;
  etatWifi?: EtatServeurWifi;
  messageEquipe?: MessageInformation;
}

export interface PartageWifi {
  basculer: () => Promise<void>;
  revoquerAppareil: (session: SessionWifi) => Promise<void>;
  /** Publication du snapshot tout de suite (équipe, invitations). */
  publier: () => Promise<void>;
  /** Un cycle tout de suite (écriture du propriétaire, paramètres, révocation). */
  cycle: () => Promise<void>;
}

export const MESSAGE_HORS_HOTE =
  "Le serveur Wi-Fi local ne tourne que dans l'application installée sur l'appareil maître. Dans un navigateur, échangez vos données par paquets de synchronisation (.json).";

export function usePartageWifi(
  principal: boolean,
  etat: () => EtatPartage,
  modifier: (c: ChangementsPartage | ((e: EtatPartage) => ChangementsPartage)) => void,
  recompter: () => void,
): PartageWifi {
  const lire = useRef(etat);
  lire.current = etat;
  const auteur = () => lire.current().compte?.identifiant ?? 'proprietaire';
  const replis = () => ({
    structure: lire.current().structure,
    invitations: lire.current().invitations,
  });

  // biome-ignore lint/correctness/useExhaustiveDependencies: la coordination se monte une fois et lit l'état courant par ses propres références ; les rappels de la racine sont stables.
  const coordination = useMemo(
    () =>
      creerCoordination({
        tirer: async () => (await tirerMutationsWifi()) as Tirage,
        publier: publierSnapshotWifi,
        publierDelta: publierDeltaWifi,
        replis,
        surComptes: (comptes) => modifier({ comptes }),
        surInvitations: (invitations) => modifier({ invitations }),
        surServeur: ({ sessions, revision, erreur_fichier_etat }) =>
          modifier((e) => ({
            etatWifi: {
              ...e.etatWifi,
              ...(sessions ? { sessions } : {}),
              ...(revision !== undefined ? { revision } : {}),
              ...(erreur_fichier_etat !== undefined ? { erreur_fichier_etat } : {}),
            },
          })),
        recompter,
      }),
    [],
  );

  const enMarche = principal && etat().etatWifi.actif && estDansHote();
  useEffect(() => {
    if (!enMarche) return;
    const minuterie = setInterval(() => void coordination.cycle(), PERIODE_CYCLE_MS);
    return () => clearInterval(minuterie);
  }, [enMarche, coordination]);

  const actifDansHote = () => lire.current().etatWifi.actif && estDansHote();

  // biome-ignore lint/correctness/useExhaustiveDependencies: la coordination se monte une fois et lit l'état courant par ses propres références ; les rappels de la racine sont stables.
  const basculer = useCallback(async () => {
    if (!estDansHote()) {
      modifier({ messageEquipe: { texte: MESSAGE_HORS_HOTE, ton: 'info' } });
      return;
    }
    const e = lire.current();
    try {
      if (e.etatWifi.actif) {
        await arreterPartageWifi();
        modifier({ etatWifi: etatWifiParDefaut() });
        await ajouterJournal(auteur(), 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');
        modifier({
          messageEquipe: {
            texte:
              'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
            ton: 'info',
          },
        });
        return;
      }
      const etatWifi = await coordination.demarrer(demarrerPartageWifi);
      const affichee = e.invitationAffichee;
      modifier({
        etatWifi,
        ...(affichee && etatWifi.url_base
          ? {
              invitationAffichee: {
                ...affichee,
                lien_local: lienInvitation(etatWifi.url_base, affichee.code),
              },
            }
          : {}),
      });
      await ajouterJournal(auteur(), 'DEMARRAGE_WIFI_LOCAL', etatWifi.url_base, 'actif');
      modifier({
        messageEquipe: {
          texte: `Partage Wi-Fi local actif sur ${etatWifi.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
          ton: 'succes',
        },
      });
    } catch (erreur) {
      modifier({
        messageEquipe: {
          texte: `Impossible de basculer le serveur Wi-Fi local : ${texteErreur(erreur)}`,
          ton: 'erreur',
        },
      });
    }
  }, [coordination]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: la coordination se monte une fois et lit l'état courant par ses propres références ; les rappels de la racine sont stables.
  const revoquerAppareil = useCallback(async (session: SessionWifi) => {
    const cible = `${session.identifiant} (${session.device_label})`;
    await revoquerAppareilWifi(session.token);
    modifier((e) => ({
      etatWifi: {
        ...e.etatWifi,
        sessions: e.etatWifi.sessions.filter(
          (s) => (s as Partial<SessionWifi>).token !== session.token,
        ),
      },
      messageEquipe: {
        texte: `Appareil « ${cible} » déconnecté. La personne peut se reconnecter : pour l'en empêcher, révoquez son compte.`,
        ton: 'succes',
      },
    }));
    await ajouterJournal(
      auteur(),
      'REVOCATION_APPAREIL_WIFI',
      cible,
      session.token.slice(0, 10),
    ).catch(() => undefined);
  }, []);

  // biome-ignore lint/correctness/useExhaustiveDependencies: la coordination se monte une fois et lit l'état courant par ses propres références ; les rappels de la racine sont stables.
  const publier = useCallback(async () => {
    if (actifDansHote()) await coordination.publier().catch(() => undefined);
  }, [coordination]);
  // biome-ignore lint/correctness/useExhaustiveDependencies: la coordination se monte une fois et lit l'état courant par ses propres références ; les rappels de la racine sont stables.
  const cycle = useCallback(async () => {
    if (actifDansHote()) await coordination.cycle();
  }, [coordination]);

  return { basculer, revoquerAppareil, publier, cycle };
}
