// Écran courant de la coquille. Les écrans administratifs ne sont dessinés qu'avec leur drapeau
// et jamais sur un collaborateur : une clé d'écran périmée ne dessine rien.
import type { JSX } from 'preact';
import { moduleParId } from '../core/catalogue';
import type { Compte } from '../access/compte';
import { EcranEquipe } from '../access/equipe/EcranEquipe';
import type { SaisieCollaborateur } from '../access/equipe/operations-equipe';
import type { Drapeaux } from '../access/roles';
import type { PartageWifi } from '../lan/usePartageWifi';
import type { EcritureDistante, ResultatEcritureDistante } from '../core/contrat';
import type { GenreDocument, Orientation } from '../documents/orientation';
import type { TonMessage } from '../composants/BarreInformation';
import { TableauDeBord } from '../workspace/accueil/TableauDeBord';
import { EcranAPropos } from '../workspace/apropos/EcranAPropos';
import { EcranDossier } from '../workspace/dossier/EcranDossier';
import { EcranJournal } from '../workspace/journal/EcranJournal';
import { EcranModule } from '../workspace/module/EcranModule';
import { FormationTitres } from '../workspace/formation/FormationTitres';
import { EcranAide } from '../workspace/formation/EcranAide';
import type { EntreeConflit } from '../sync/conflits';
import { SynchronisationPaquets } from '../sync/SynchronisationPaquets';
import type { Navigation } from '../workspace/navigation/useNavigation';
import { EcranParametres } from '../workspace/parametres/EcranParametres';
import type { Structure } from '../core/structure';
import type { useApparence } from '../workspace/theme/useApparence';
import type { EtatApplication } from './etat';

export interface ProprietesEcranCourant {
  etat: EtatApplication;
  nav: Navigation;
  drapeaux: Drapeaux;
  telephone: boolean;
  apparence: ReturnType<typeof useApparence>;
  surChargerExemples: () => void;
  surEnregistrerParametres: (structure: Structure, message?: string) => void;
  surMessageParametres: (texte: string, ton?: TonMessage) => void;
  surFermerMessageParametres: () => void;
  surOrientation: (genre: GenreDocument, orientation: Orientation) => void;
  surRetablirOrientations: () => void;
  surGenererExemples: () => void;
  surEffacerExemples: () => void;
  surVerifierJournal: () => void;
  surDemarrerFormation: (moduleId: string) => void;
  surDonneesModifiees: () => void;
  surSauvegardeRestauree: (structure: Record<string, unknown> | undefined) => void;
  surMessageEquipe: (texte: string, ton?: TonMessage) => void;
  surFermerMessageEquipe: () => void;
  surConflits: (entrees: EntreeConflit[]) => void;
  /** Collaborateur : envoi d'une écriture au principal. */
  envoyerEcriture: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
  partage: PartageWifi;
  equipe: {
    surCreer: (saisie: SaisieCollaborateur) => Promise<boolean>;
    surInviter: (compte: Compte) => Promise<void>;
    surBasculerActif: (compte: Compte) => Promise<void>;
    surVerifier: (code: string) => Promise<boolean>;
  };
}

/** D'où le suivi des dossiers lit ses tables. */
function sourceDossiers(etat: EtatApplication) {
  return {
    collaborateur: etat.collaborateur,
    modeFormation: etat.modeFormation,
    tablesPrincipal: etat.tablesPrincipal,
  };
}

export function EcranCourant(p: ProprietesEcranCourant): JSX.Element | null {
  const { etat, nav, drapeaux } = p;
  const principal = !etat.collaborateur;
  switch (nav.etat.ecran) {
    case 'accueil':
      return (
        <TableauDeBord
          structure={etat.structure}
          nomComplet={etat.compte?.nom_complet ?? ''}
          role={etat.compte?.role ?? ''}
          compteurs={etat.compteurs}
          telephone={p.telephone}
          collaborateur={etat.collaborateur}
          enLigne={etat.enLigne}
          peutEcrire={drapeaux.peutEcrire}
          chargementExemples={etat.exemplesEnCours}
          message={etat.messageAccueil}
          surChargerExemples={p.surChargerExemples}
          surGuide={() => nav.allerA('aide')}
          surModule={nav.ouvrirModule}
          dossiers={sourceDossiers(etat)}
          version={etat.compteurs}
          surOuvrirDossier={nav.ouvrirDossier}
        />
      );
    case 'module': {
      const module = moduleParId(nav.etat.moduleId);
      return (
        <EcranModule
          module={module}
          identifiant={etat.compte?.identifiant ?? ''}
          role={etat.compte?.role ?? ''}
          devise={etat.structure.devise}
          structure={etat.structure}
          modeFormation={etat.modeFormation}
          {...(etat.collaborateur
            ? { tablesPrincipal: etat.tablesPrincipal ?? {}, envoyerEcriture: p.envoyerEcriture }
            : { surConflit: (c) => p.surConflits([{ ...c, source: 'wifi' }]) })}
          sousVue={nav.etat.sousVue}
          surFormulaireModifie={nav.signalerFormulaireModifie}
          surSousVue={nav.signalerSousVue}
          surDemarrerFormation={p.surDemarrerFormation}
          surDonneesModifiees={p.surDonneesModifiees}
          surOuvrirDossier={nav.ouvrirDossier}
        />
      );
    }
    case 'parametres':
      return principal && drapeaux.peutGererParametres ? (
        <EcranParametres
          structure={etat.structure}
          identifiant={etat.compte?.identifiant ?? 'proprietaire'}
          message={etat.messageParametres}
          orientations={etat.orientations}
          affichage={p.apparence.affichage}
          telephone={p.telephone}
          exemplesEnCours={etat.exemplesEnCours}
          surFormulaireModifie={nav.signalerFormulaireModifie}
          surEnregistrer={p.surEnregistrerParametres}
          surMessage={p.surMessageParametres}
          surFermerMessage={p.surFermerMessageParametres}
          surOrientation={p.surOrientation}
          surRetablirOrientations={p.surRetablirOrientations}
          surAffichage={p.apparence.changerAffichage}
          surRetablirAffichage={p.apparence.retablirAffichage}
          surGenererExemples={p.surGenererExemples}
          surEffacerExemples={p.surEffacerExemples}
          surSauvegardeRestauree={p.surSauvegardeRestauree}
        />
      ) : null;
    case 'equipe':
      return principal && drapeaux.peutGererEquipe ? (
        <div class="tx-pile">
          <EcranEquipe
            comptes={etat.comptes}
            etatWifi={etat.etatWifi}
            invitationAffichee={etat.invitationAffichee}
            message={etat.messageEquipe}
            prefixeTelephone={etat.prefixeWhatsapp}
            proprietaire={etat.compte?.nom_complet ?? ''}
            surBasculerPartage={p.partage.basculer}
            surRevoquerAppareil={(s) => void p.partage.revoquerAppareil(s)}
            surCreer={p.equipe.surCreer}
            surInviter={(c) => void p.equipe.surInviter(c)}
            surBasculerActif={(c) => void p.equipe.surBasculerActif(c)}
            surVerifier={p.equipe.surVerifier}
            surMessage={p.surMessageEquipe}
          />
          <SynchronisationPaquets
            identifiant={etat.compte?.identifiant ?? 'proprietaire'}
            surMessage={p.surMessageEquipe}
            surConflits={p.surConflits}
            surDonneesModifiees={p.surDonneesModifiees}
          />
        </div>
      ) : null;
    case 'journal':
      return principal && drapeaux.peutVoirAudit ? (
        <EcranJournal
          entrees={etat.journal}
          verification={etat.verificationJournal}
          verificationEnCours={etat.verificationEnCours}
          surVerifier={p.surVerifierJournal}
        />
      ) : null;
    case 'formation':
      return (
        <FormationTitres
          apprenant={etat.compte?.nom_complet ?? ''}
          surEntrainer={p.surDemarrerFormation}
        />
      );
    case 'aide':
      return (
        <EcranAide
          surOuvrirModule={nav.ouvrirModule}
          surOuvrirFormation={() => nav.allerA('formation')}
        />
      );
    case 'apropos':
      return <EcranAPropos />;
    case 'dossier':
      return (
        <EcranDossier
          code={nav.etat.codeDossier}
          source={sourceDossiers(etat)}
          version={etat.compteurs}
          structure={etat.structure}
          devise={etat.structure.devise}
          surOuvrirModule={nav.ouvrirModule}
        />
      );
  }
}
