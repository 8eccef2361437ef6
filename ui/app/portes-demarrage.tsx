// Portes d'écran avant la coquille, dans l'ordre : la première qui tient décide (démarrage
// impossible, chargement, jonction du collaborateur, récupération, configuration, verrou).
// Aucune porte ne tient : null, et la racine dessine la coquille. Simple fonction de rendu, sans
// crochet : la racine l'appelle pour savoir si une porte tient.
import type { JSX } from 'preact';
import { IDENTITE } from '../core/identite';
import { EcranConfigurationProprietaire } from '../access/EcranConfigurationProprietaire';
import { EcranConnexion } from '../access/EcranConnexion';
import type { SessionPrincipal } from '../access/useSessionPrincipal';
import type { SuccesConnexion } from '../lan/connexion-collaborateur';
import { EcranRejoindre } from '../lan/EcranRejoindre';
import { PlanificationSauvegarde } from '../sync/PlanificationSauvegarde';
import { EnTeteNu } from '../workspace/coquille/EnTeteNu';
import { DemarrageImpossible } from './DemarrageImpossible';
import { DemarrageRecuperation } from './DemarrageRecuperation';
import type { EtatApplication } from './etat';

export interface ProprietesPortes {
  etat: EtatApplication;
  session: SessionPrincipal;
  /** Relance du démarrage (« Réessayer », restauration faite depuis un écran de démarrage). */
  redemarrer: () => void;
  surRepartir: () => void;
  surCollaborateurConnecte: (succes: SuccesConnexion) => void;
}

export function porteDemarrage(p: ProprietesPortes): JSX.Element | null {
  const { etat } = p;
  const compte = etat.compte;
  if (etat.erreurDemarrage) {
    return (
      <>
        <EnTeteNu />
        <DemarrageImpossible
          echec={etat.erreurDemarrage}
          surReessayer={p.redemarrer}
          surRestauree={p.redemarrer}
        />
      </>
    );
  }
  if (!etat.charge) return <div class="tx-chargement">Chargement de {IDENTITE.nom}...</div>;
  if (etat.collaborateur && !compte) {
    return (
      <>
        <EnTeteNu />
        <EcranRejoindre
          structureNom={etat.mode.structure_nom ?? ''}
          invite={etat.mode.inviteParam}
          message={etat.messageConnexion}
          surConnecte={p.surCollaborateurConnecte}
        />
      </>
    );
  }
  if (!compte && !etat.collaborateur && etat.recuperation) {
    return (
      <>
        <EnTeteNu />
        <DemarrageRecuperation
          lecture={etat.recuperation}
          surRestauree={p.redemarrer}
          surRepartir={p.surRepartir}
        />
      </>
    );
  }
  if (!compte) {
    return (
      <>
        <EnTeteNu />
        <EcranConfigurationProprietaire surCreer={p.session.creerProprietaire} />
      </>
    );
  }
  if (!etat.collaborateur && etat.verrouille) {
    return (
      <>
        <EnTeteNu />
        <EcranConnexion
          comptes={etat.comptes}
          raison={etat.raisonVerrou}
          compteCourant={compte}
          surConnecte={p.session.connecter}
        />
        <PlanificationSauvegarde
          structure={etat.structure}
          identifiant={compte.identifiant}
          deverrouille={false}
        />
      </>
    );
  }
  return null;
}
