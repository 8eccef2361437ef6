// État de l'application tenu par la racine et transmis aux écrans (hors navigation et
// apparence, tenues par leurs propres crochets à la racine).
import { etatWifiParDefaut, type EtatServeurWifi } from '../core/hote';
import type { EntreeJournal } from '../store/journal';
import type { EntreeConflit } from '../sync/conflits';
import type { Compte } from '../access/compte';
import { lireMemoireOrientation, type MemoireOrientation } from '../documents/orientation';
import type { MessageInformation } from '../workspace/commun/BarreInformation';
import {
  fusionnerStructure,
  prefixeWhatsappStructure,
  STRUCTURE_DEFAUT,
  type Structure,
} from '../workspace/parametres/structure';
import type { CompteursModules } from './compter-fiches';
import type { DescripteurMode } from './mode';

export interface EtatApplication {
  charge: boolean;
  /** Démarrage impossible (magasin inaccessible) : affiché sous le texte de chargement. */
  erreurDemarrage: string;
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
  orientations: MemoireOrientation;
  invitations: unknown[];
  etatWifi: EtatServeurWifi;
  journal: readonly EntreeJournal[];
  verificationJournal: MessageInformation | null;
  verificationEnCours: boolean;
  messageParametres: MessageInformation | null;
  messageAccueil: MessageInformation | null;
  exemplesEnCours: boolean;
  /** Barre d'information de l'écran d'équipe (paquets de synchronisation, conflits résolus). */
  messageEquipe: MessageInformation | null;
  /** Conflits en attente, en mémoire seulement ; la fenêtre de conflit montre le premier. */
  conflits: EntreeConflit[];
  resolutionEnCours: boolean;
}

export function etatInitial(): EtatApplication {
  return {
    charge: false,
    erreurDemarrage: '',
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
    orientations: lireMemoireOrientation(),
    invitations: [],
    etatWifi: etatWifiParDefaut(),
    journal: [],
    verificationJournal: null,
    verificationEnCours: false,
    messageParametres: null,
    messageAccueil: null,
    exemplesEnCours: false,
    messageEquipe: null,
    conflits: [],
    resolutionEnCours: false,
  };
}
