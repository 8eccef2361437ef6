// Séquence de démarrage du poste principal : comptes et session, paramètres de l'organisation,
// invitations, état du serveur Wi-Fi (dans l'hôte seulement), puis comptage des fiches. Un
// magasin vide alors que le repère de l'hôte dit que des données existaient mène à l'écran de
// récupération, jamais à une nouvelle configuration sans un mot.
import {
  estDansHote,
  etatPartageWifi,
  etatWifiParDefaut,
  type EtatServeurWifi,
  type LectureRepere,
  lireRepereDonnees,
} from '../core/hote';
import { lireValeur } from '../store/tables';
import { lireComptes, type Compte } from '../access/compte';
import { CLE_INVITATIONS, type Invitation } from '../access/equipe/invitations';
import { deciderDemarrage } from '../access/decision-demarrage';
import { fusionnerStructure, prefixeWhatsappStructure, type Structure } from '../core/structure';
import { compterFichesMagasin, type CompteursModules, totalFiches } from '../store/compter-fiches';
import { CLE_SESSION_DERNIER_UID, CLE_SESSION_UID, lireSession } from '../core/plateforme/session';

export interface EtatPrincipal {
  comptes: Compte[];
  compte: Compte | null;
  verrouille: boolean;
  raisonVerrou: string;
  structure: Structure;
  /** Préfixe des numéros WhatsApp des nouveaux collaborateurs, tiré du pays de l'organisation. */
  prefixeWhatsapp: string;
  invitations: Invitation[];
  etatWifi: EtatServeurWifi;
  compteurs: CompteursModules;
  /** Données attendues mais magasin vide : ce que dit le repère, et où les données devraient être. */
  recuperation: LectureRepere | null;
}

export async function demarrerPrincipal(): Promise<EtatPrincipal> {
  const comptes = await lireComptes();
  const compteurs = await compterFichesMagasin();
  // Magasin vide (ni compte ni fiche) : le repère de l'hôte dit si des données existaient.
  const lecture =
    comptes.length === 0 && totalFiches(compteurs) === 0 ? await lireRepereDonnees() : null;
  const decision = deciderDemarrage(
    comptes,
    lireSession(CLE_SESSION_UID),
    lireSession(CLE_SESSION_DERNIER_UID),
    !!lecture?.repere,
  );
  // Absente, la structure stockée laisse les valeurs par défaut.
  const structure = fusionnerStructure(await lireValeur('parametres', 'structure'));
  const invitations = await lireValeur('meta', CLE_INVITATIONS);
  const etatWifi = estDansHote() ? await etatPartageWifi() : etatWifiParDefaut();
  return {
    comptes,
    compte:
      decision.type === 'configuration' || decision.type === 'recuperation'
        ? null
        : decision.compte,
    verrouille: decision.type === 'verrouille',
    raisonVerrou: decision.type === 'verrouille' ? decision.raison : '',
    structure,
    prefixeWhatsapp: prefixeWhatsappStructure(structure),
    invitations: Array.isArray(invitations) ? (invitations as Invitation[]) : [],
    etatWifi,
    compteurs,
    recuperation: decision.type === 'recuperation' ? lecture : null,
  };
}
