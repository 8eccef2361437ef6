// État de l'application tenu par la racine et transmis aux écrans (hors navigation et
// apparence, tenues par leurs propres crochets à la racine, et hors l'état propre d'un écran,
// tenu par le crochet de cet écran). Deux rôles, deux formes : le poste principal tient les
// comptes, le verrou et le partage ; le collaborateur tient sa session et les tables reçues du
// principal. Un champ d'un rôle n'existe pas dans l'autre.
import { etatWifiParDefaut, type EtatServeurWifi, type LectureRepere } from '../core/hote';
import type { EntreeConflit } from '../sync/conflits';
import type { Compte } from '../access/compte';
import type { Invitation } from '../access/equipe/invitations';
import type { ValeursFiche } from '../core/types';
import type { MessageInformation } from '../composants/BarreInformation';
import {
  fusionnerStructure,
  prefixeWhatsappStructure,
  STRUCTURE_DEFAUT,
  type Structure,
} from '../core/structure';
import type { CompteursModules } from '../store/compter-fiches';
import type { EchecDemarrage } from './DemarrageImpossible';
import type { DescripteurMode } from './mode';

/** Ce que les deux rôles partagent. */
export interface EtatCommun {
  charge: boolean;
  /** Démarrage impossible (magasin illisible ou inaccessible) : l'écran qui le dit. */
  erreurDemarrage: EchecDemarrage | null;
  mode: DescripteurMode;
  compte: Compte | null;
  structure: Structure;
  compteurs: CompteursModules;
  modeFormation: boolean;
  /** Conflits en attente (paquet ou Wi-Fi), en mémoire seulement ; la fenêtre montre le premier. */
  conflits: EntreeConflit[];
  resolutionEnCours: boolean;
  messageAccueil: MessageInformation | null;
}

export interface EtatPrincipal extends EtatCommun {
  collaborateur: false;
  /** Données attendues mais magasin vide (repère de l'hôte) : l'écran de récupération. */
  recuperation: LectureRepere | null;
  comptes: Compte[];
  verrouille: boolean;
  raisonVerrou: string;
  /** Préfixe proposé aux numéros WhatsApp des nouveaux collaborateurs (« +242 » et un espace). */
  prefixeWhatsapp: string;
  invitations: Invitation[];
  /** Invitation montrée sur l'écran d'équipe depuis sa création dans cette fenêtre. */
  invitationAffichee: Invitation | null;
  /** Barre d'information de l'écran d'équipe (paquets de synchronisation, conflits résolus). */
  messageEquipe: MessageInformation | null;
  etatWifi: EtatServeurWifi;
}

export interface EtatCollaborateur extends EtatCommun {
  collaborateur: true;
  /** Jeton de session, vide hors session. */
  jeton: string;
  enLigne: boolean;
  /** Message de l'écran de jonction (raison de la dernière sortie). */
  messageConnexion: string;
  tablesPrincipal: Record<string, ValeursFiche[]> | null;
  /** Écritures du compte connecté en file hors ligne. */
  enAttente: number;
}

export type EtatApplication = EtatPrincipal | EtatCollaborateur;

export type ChampsPrincipal = Omit<EtatPrincipal, 'collaborateur'>;
export type ChampsCollaborateur = Omit<EtatCollaborateur, 'collaborateur'>;
/** Changement partiel, donné tel quel ou calculé depuis l'état courant. */
export type Changement<E> = Partial<E> | ((e: E) => Partial<E>);

const lire = <E>(e: E, c: Changement<E>): Partial<E> => (typeof c === 'function' ? c(e) : c);

/** Avant le démarrage, et tout le temps sur le poste principal. */
export function etatInitial(): EtatPrincipal {
  return {
    collaborateur: false,
    charge: false,
    erreurDemarrage: null,
    recuperation: null,
    mode: { estSecondaire: false, inviteParam: '' },
    compte: null,
    comptes: [],
    verrouille: false,
    raisonVerrou: '',
    structure: fusionnerStructure(STRUCTURE_DEFAUT),
    prefixeWhatsapp: prefixeWhatsappStructure(STRUCTURE_DEFAUT),
    compteurs: {},
    modeFormation: false,
    invitations: [],
    invitationAffichee: null,
    messageEquipe: null,
    etatWifi: etatWifiParDefaut(),
    conflits: [],
    resolutionEnCours: false,
    messageAccueil: null,
  };
}

/** Le mode détecté est secondaire : la page devient un collaborateur, hors session. */
export function devenirCollaborateur(e: EtatApplication, mode: DescripteurMode): EtatCollaborateur {
  return {
    collaborateur: true,
    charge: e.charge,
    erreurDemarrage: e.erreurDemarrage,
    mode,
    compte: e.compte,
    structure: e.structure,
    compteurs: e.compteurs,
    modeFormation: e.modeFormation,
    conflits: e.conflits,
    resolutionEnCours: e.resolutionEnCours,
    messageAccueil: e.messageAccueil,
    jeton: '',
    enLigne: true,
    messageConnexion: '',
    tablesPrincipal: null,
    enAttente: 0,
  };
}

/** Changement des champs communs, quel que soit le rôle. */
export function appliquerCommun(e: EtatApplication, c: Changement<EtatCommun>): EtatApplication {
  const d = lire<EtatCommun>(e, c);
  return e.collaborateur ? { ...e, ...d } : { ...e, ...d };
}

/** Changement du principal ; sans effet sur un collaborateur, qui n'a pas ces champs. */
export function appliquerPrincipal(
  e: EtatApplication,
  c: Changement<ChampsPrincipal>,
): EtatApplication {
  return e.collaborateur ? e : { ...e, ...lire<ChampsPrincipal>(e, c) };
}

/** Changement du collaborateur ; sans effet sur le principal, qui n'a pas ces champs. */
export function appliquerCollaborateur(
  e: EtatApplication,
  c: Changement<ChampsCollaborateur>,
): EtatApplication {
  return e.collaborateur ? { ...e, ...lire<ChampsCollaborateur>(e, c) } : e;
}
