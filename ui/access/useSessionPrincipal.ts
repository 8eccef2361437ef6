// Session du poste principal : création du compte propriétaire à la première mise en service,
// ouverture par l'écran de connexion et verrouillage (manuel ou par inactivité).
import { prefixeWhatsappStructure, type Structure } from '../core/structure';
import { texteErreur } from '../core/resultat';
import { CLE_SESSION_UID, ouvrirSession, supprimerSession } from '../core/plateforme/session';
import type { Compte } from './compte';
import { creerProprietaire, structureInitiale } from './creation-proprietaire';
import { hacherSecret } from './hachage';
import { marquerActivite } from './verrou';

export interface ChangementsSession {
  compte?: Compte;
  comptes?: Compte[];
  verrouille?: boolean;
  raisonVerrou?: string;
  structure?: Structure;
  prefixeWhatsapp?: string;
}

export interface OptionsSession {
  modifier: (c: ChangementsSession) => void;
  revenirAccueil: () => void;
  recompter: () => Promise<void>;
}

export interface SessionPrincipal {
  /** Première mise en service : null, ou le message d'échec. */
  creerProprietaire: (
    identifiant: string,
    pin: string,
    saisie: Parameters<typeof structureInitiale>[0],
  ) => Promise<string | null>;
  connecter: (compte: Compte) => void;
  verrouiller: (raison: string) => void;
}

export function useSessionPrincipal(o: OptionsSession): SessionPrincipal {
  return {
    creerProprietaire: async (identifiant, pin, saisie) => {
      try {
        const structure = structureInitiale(saisie);
        const proprietaire = await creerProprietaire(identifiant, pin, structure, hacherSecret);
        ouvrirSession(proprietaire.id);
        marquerActivite();
        o.modifier({
          compte: proprietaire,
          comptes: [proprietaire],
          verrouille: false,
          raisonVerrou: '',
          structure,
          prefixeWhatsapp: prefixeWhatsappStructure(structure),
        });
        o.revenirAccueil();
        // Sans attendre le comptage : l'écran de configuration efface son brouillon aussitôt.
        void o.recompter();
        return null;
      } catch (erreur) {
        return `Création du compte impossible : ${texteErreur(erreur)}`;
      }
    },
    connecter: (ouvert) => {
      ouvrirSession(ouvert.id);
      marquerActivite();
      o.modifier({ compte: ouvert, verrouille: false, raisonVerrou: '' });
      o.revenirAccueil();
      void o.recompter();
    },
    verrouiller: (raison) => {
      supprimerSession(CLE_SESSION_UID);
      o.modifier({ verrouille: true, raisonVerrou: raison });
      o.revenirAccueil();
    },
  };
}
