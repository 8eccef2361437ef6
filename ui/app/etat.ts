// État de l'application tenu par la racine et transmis aux écrans (hors navigation et
// apparence, tenues par leurs propres crochets à la racine).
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

export interface EtatApplication {
  charge: boolean;
  /** Démarrage impossible (magasin illisible ou inaccessible) : l'écran qui le dit. */
  erreurDemarrage: EchecDemarrage | null;
  /** Données attendues mais magasin vide (repère de l'hôte) : l'écran de récupération. */
  recuperation: LectureRepere | null;
  collaborateur: boolean;
  mode: DescripteurMode;
  compte: Compte | null;
  comptes: Compte[];
  verrouille: boolean;
  raisonVerrou: string;
  structure: Structure;
  /** Préfixe proposé aux numéros WhatsApp des nouveaux collaborateurs (« +242 » et un espace). */
  prefixeWhatsapp: string;
  compteurs: CompteursModules;
  modeFormation: boolean;
  invitations: Invitation[];
  /** Invitation montrée sur l'écran d'équipe depuis sa création dans cette fenêtre. */
  invitationAffichee: Invitation | null;
  /** Barre d'information de l'écran d'équipe (paquets de synchronisation, conflits résolus). */
  messageEquipe: MessageInformation | null;
  etatWifi: EtatServeurWifi;
  /** Collaborateur : jeton de session, réseau, message de l'écran de jonction, tables du principal. */
  jeton: string;
  enLigne: boolean;
  messageConnexion: string;
  tablesPrincipal: Record<string, ValeursFiche[]> | null;
  /** Écritures du compte connecté en file hors ligne. */
  enAttente: number;
  /** Conflits en attente (paquet ou Wi-Fi), en mémoire seulement ; la fenêtre montre le premier. */
  conflits: EntreeConflit[];
  resolutionEnCours: boolean;
  messageAccueil: MessageInformation | null;
}

export function etatInitial(): EtatApplication {
  return {
    charge: false,
    erreurDemarrage: null,
    recuperation: null,
    collaborateur: false,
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
    jeton: '',
    enLigne: true,
    messageConnexion: '',
    tablesPrincipal: null,
    enAttente: 0,
    conflits: [],
    resolutionEnCours: false,
    messageAccueil: null,
  };
}
