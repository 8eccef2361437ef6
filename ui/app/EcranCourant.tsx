// Écran courant de la coquille. Les écrans administratifs ne sont dessinés qu'avec leur drapeau
// et jamais sur un collaborateur : une clé d'écran périmée ne dessine rien.
import type { JSX } from 'preact';
import { moduleParId } from '../core/catalogue';
import type { Drapeaux } from '../access/roles';
import type { GenreDocument, Orientation } from '../documents/orientation';
import type { TonMessage } from '../workspace/commun/BarreInformation';
import { TableauDeBord } from '../workspace/accueil/TableauDeBord';
import { EcranAPropos } from '../workspace/apropos/EcranAPropos';
import { EcranProvisoire } from '../workspace/coquille/EcranProvisoire';
import { EcranJournal } from '../workspace/journal/EcranJournal';
import { EcranModule } from '../workspace/module/EcranModule';
import { FormationTitres } from '../documents/FormationTitres';
import { EcranAide } from '../workspace/formation/EcranAide';
import { PROFILS_ECRANS } from '../workspace/navigation/profils-ecrans';
import type { Navigation } from '../workspace/navigation/useNavigation';
import { EcranParametres } from '../workspace/parametres/EcranParametres';
import type { Structure } from '../workspace/parametres/structure';
import type { useApparence } from '../workspace/theme/useApparence';
import type { EtatApplication } from './etat';

export interface ProprietesEcranCourant {
  etat: EtatApplication;
  nav: Navigation;
  drapeaux: Drapeaux;
  telephone: boolean;
  apparence: ReturnType<typeof useApparence>;
  surChargerExemples: () => void;
  surModifierStructure: (structure: Structure) => void;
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
          enLigne
          peutEcrire={drapeaux.peutEcrire}
          chargementExemples={etat.exemplesEnCours}
          message={etat.messageAccueil}
          surChargerExemples={p.surChargerExemples}
          surGuide={() => nav.allerA('aide')}
          surModule={nav.ouvrirModule}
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
          sousVue={nav.etat.sousVue}
          surFormulaireModifie={nav.signalerFormulaireModifie}
          surSousVue={nav.signalerSousVue}
          surDemarrerFormation={p.surDemarrerFormation}
          surDonneesModifiees={p.surDonneesModifiees}
        />
      );
    }
    case 'parametres':
      return principal && drapeaux.peutGererParametres ? (
        <EcranParametres
          structure={etat.structure}
          message={etat.messageParametres}
          orientations={etat.orientations}
          affichage={p.apparence.affichage}
          telephone={p.telephone}
          exemplesEnCours={etat.exemplesEnCours}
          surModifierStructure={p.surModifierStructure}
          surEnregistrer={p.surEnregistrerParametres}
          surMessage={p.surMessageParametres}
          surFermerMessage={p.surFermerMessageParametres}
          surOrientation={p.surOrientation}
          surRetablirOrientations={p.surRetablirOrientations}
          surAffichage={p.apparence.changerAffichage}
          surRetablirAffichage={p.apparence.retablirAffichage}
          surGenererExemples={p.surGenererExemples}
          surEffacerExemples={p.surEffacerExemples}
        />
      ) : null;
    case 'equipe':
      return principal && drapeaux.peutGererEquipe ? (
        <EcranProvisoire titre={PROFILS_ECRANS.equipe.titreDefaut} icone="equipe" />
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
  }
}
