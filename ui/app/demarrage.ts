// Séquence de démarrage du poste principal : comptes et session, paramètres de l'organisation,
// invitations, état du serveur Wi-Fi (dans l'hôte seulement), puis comptage des fiches.
import { paysParCode, prefixeWhatsapp } from '../core/pays';
import { estDansHote, etatPartageWifi, etatWifiParDefaut, type EtatServeurWifi } from '../core/hote';
import { lireValeur } from '../store/tables';
import { lireComptes, type Compte } from '../access/compte';
import { deciderDemarrage } from '../access/decision-demarrage';
import { fusionnerStructure, STRUCTURE_DEFAUT, type Structure } from '../workspace/parametres/structure';
import { compterFichesMagasin, type CompteursModules } from './compter-fiches';
import { CLE_SESSION_UID, lireSession } from './session';

export interface EtatPrincipal {
  comptes: Compte[];
  compte: Compte | null;
  verrouille: boolean;
  raisonVerrou: string;
  structure: Structure;
  prefixeWhatsapp: string;
  invitations: unknown[];
  etatWifi: EtatServeurWifi;
  compteurs: CompteursModules;
}

export async function demarrerPrincipal(): Promise<EtatPrincipal> {
  const comptes = await lireComptes();
  const decision = deciderDemarrage(comptes, lireSession(CLE_SESSION_UID));
  const etat: EtatPrincipal = {
    comptes,
    compte: decision.type === 'configuration' ? null : decision.compte,
    verrouille: decision.type === 'verrouille',
    raisonVerrou: decision.type === 'verrouille' ? decision.raison : '',
    structure: fusionnerStructure(STRUCTURE_DEFAUT),
    prefixeWhatsapp: prefixeWhatsapp(paysParCode(STRUCTURE_DEFAUT.paysCode)),
    invitations: [],
    etatWifi: etatWifiParDefaut(),
    compteurs: {},
  };
  const structure = await lireValeur('parametres', 'structure');
  if (structure !== undefined && structure !== null) {
    etat.structure = fusionnerStructure(structure);
    etat.prefixeWhatsapp = prefixeWhatsapp(paysParCode(etat.structure.paysCode));
  }
  const invitations = await lireValeur('meta', 'invitations_equipe');
  if (Array.isArray(invitations)) etat.invitations = invitations;
  if (estDansHote()) etat.etatWifi = await etatPartageWifi();
  etat.compteurs = await compterFichesMagasin();
  return etat;
}
