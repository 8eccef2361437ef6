// Écran courant de la coquille. Les écrans administratifs ne sont dessinés qu'avec leur drapeau
// et jamais sur un collaborateur : une clé d'écran périmée ne dessine rien.
import type { JSX } from 'preact';
import { moduleParId } from '../core/catalogue';
import { EcranEquipe } from '../access/equipe/EcranEquipe';
import type { ActionsEquipe } from '../access/equipe/useEquipe';
import type { Drapeaux } from '../access/roles';
import type { PartageWifi } from '../lan/usePartageWifi';
import type { EcritureDistante, ResultatEcritureDistante } from '../core/contrat';
import { TableauDeBord } from '../workspace/accueil/TableauDeBord';
import { EcranAPropos } from '../workspace/apropos/EcranAPropos';
import { EcranDossier } from '../workspace/dossier/EcranDossier';
import { EcranJournal } from '../workspace/journal/EcranJournal';
import type { JournalAudit } from '../workspace/journal/useJournal';
import { EcranModule } from '../workspace/module/EcranModule';
import { FormationTitres } from '../workspace/formation/FormationTitres';
import { EcranAide } from '../workspace/formation/EcranAide';
import type { EntreeConflit } from '../sync/conflits';
import { SynchronisationPaquets } from '../sync/SynchronisationPaquets';
import type { Navigation } from '../workspace/navigation/useNavigation';
import { EcranParametres } from '../workspace/parametres/EcranParametres';
import type { Exemples } from '../workspace/parametres/useExemples';
import type { ParametresOrganisation } from '../workspace/parametres/useParametres';
import type { useApparence } from '../workspace/theme/useApparence';
import type { EtatApplication } from './etat';

export interface ProprietesEcranCourant {
  etat: EtatApplication;
  nav: Navigation;
  drapeaux: Drapeaux;
  telephone: boolean;
  apparence: ReturnType<typeof useApparence>;
  parametres: ParametresOrganisation;
  exemples: Exemples;
  journal: JournalAudit;
  equipe: ActionsEquipe;
  partage: PartageWifi;
  surDemarrerFormation: (moduleId: string) => void;
  surDonneesModifiees: () => void;
  surConflits: (entrees: EntreeConflit[]) => void;
  /** Collaborateur : envoi d'une écriture au principal. */
  envoyerEcriture: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
}

/** D'où le suivi des dossiers lit ses tables. */
function sourceDossiers(etat: EtatApplication) {
  return {
    collaborateur: etat.collaborateur,
    modeFormation: etat.modeFormation,
    tablesPrincipal: etat.collaborateur ? etat.tablesPrincipal : null,
  };
}

export function EcranCourant(p: ProprietesEcranCourant): JSX.Element | null {
  const { etat, nav, drapeaux } = p;
  // Les écrans administratifs lisent les champs du principal, absents chez un collaborateur.
  const principal = etat.collaborateur ? null : etat;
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
          enLigne={etat.collaborateur ? etat.enLigne : true}
          peutEcrire={drapeaux.peutEcrire}
          chargementExemples={p.exemples.enCours}
          message={etat.messageAccueil}
          surChargerExemples={() => void p.exemples.lancer('generer', 'accueil')}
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
          message={p.parametres.message}
          orientations={p.parametres.orientations}
          affichage={p.apparence.affichage}
          telephone={p.telephone}
          exemplesEnCours={p.exemples.enCours}
          surFormulaireModifie={nav.signalerFormulaireModifie}
          surEnregistrer={(structure, message) => void p.parametres.enregistrer(structure, message)}
          surMessage={p.parametres.afficher}
          surFermerMessage={p.parametres.fermerMessage}
          surOrientation={p.parametres.orienter}
          surRetablirOrientations={p.parametres.retablirOrientations}
          surAffichage={p.apparence.changerAffichage}
          surRetablirAffichage={p.apparence.retablirAffichage}
          surGenererExemples={() => void p.exemples.lancer('generer', 'parametres')}
          surEffacerExemples={() => void p.exemples.lancer('effacer', 'parametres')}
          surSauvegardeRestauree={p.parametres.sauvegardeRestauree}
        />
      ) : null;
    case 'equipe':
      return principal && drapeaux.peutGererEquipe ? (
        <div class="tx-pile">
          <EcranEquipe
            comptes={principal.comptes}
            etatWifi={principal.etatWifi}
            invitationAffichee={principal.invitationAffichee}
            message={principal.messageEquipe}
            prefixeTelephone={principal.prefixeWhatsapp}
            proprietaire={etat.compte?.nom_complet ?? ''}
            surBasculerPartage={p.partage.basculer}
            surRevoquerAppareil={(s) => void p.partage.revoquerAppareil(s)}
            surCreer={p.equipe.surCreer}
            surInviter={(c) => void p.equipe.surInviter(c)}
            surBasculerActif={(c) => void p.equipe.surBasculerActif(c)}
            surVerifier={p.equipe.surVerifier}
            surMessage={p.equipe.afficher}
          />
          <SynchronisationPaquets
            identifiant={etat.compte?.identifiant ?? 'proprietaire'}
            surMessage={p.equipe.afficher}
            surConflits={p.surConflits}
            surDonneesModifiees={p.surDonneesModifiees}
          />
        </div>
      ) : null;
    case 'journal':
      return principal && drapeaux.peutVoirAudit ? (
        <EcranJournal
          entrees={p.journal.entrees}
          verification={p.journal.verification}
          verificationEnCours={p.journal.verificationEnCours}
          surVerifier={() => void p.journal.verifier()}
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
