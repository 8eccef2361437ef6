// Coquille de l'application une fois la session ouverte : bandeaux, en-tête, menus, barre
// latérale, barre contextuelle, écran courant, couche des dialogues et navigation du bas.
import type { ComponentChildren, JSX } from 'preact';
import { useEffect } from 'preact/hooks';
import type { Drapeaux } from '../../access/roles';
import { Dialogue } from '../../composants/Dialogue';
import { AvisEquipe } from '../../lan/AvisEquipe';
import { PROFILS_ECRANS } from '../navigation/profils-ecrans';
import type { Navigation } from '../navigation/useNavigation';
import type { Theme } from '../theme/theme';
import { BarreContextuelle } from './BarreContextuelle';
import { BarreLaterale } from './BarreLaterale';
import { EnTete } from './EnTete';
import {
  entreesBarreLaterale,
  entreesNavigationInferieure,
  sectionsMenuModules,
  sectionsMenuPlus,
  type ContexteMenus,
} from './entrees-menus';
import { MenuFlottant } from './MenuFlottant';
import { NavigationInferieure } from './NavigationInferieure';
import { useClavierVirtuel } from './clavier-virtuel';

export interface ProprietesCoquille {
  nav: Navigation;
  drapeaux: Drapeaux;
  collaborateur: boolean;
  identifiant: string;
  telephone: boolean;
  theme: Theme;
  modeFormation: boolean;
  surTheme: () => void;
  surVerrouiller: () => void;
  surQuitterFormation: () => void;
  /** Bandeau de connexion d'un collaborateur. */
  bandeau?: ComponentChildren;
  /** Autres fenêtres de la couche des dialogues (conflits, sauvegarde). */
  dialogues?: ComponentChildren;
  children: ComponentChildren;
}

export function Coquille(p: ProprietesCoquille): JSX.Element {
  const { nav } = p;
  const { etat } = nav;
  const profil = PROFILS_ECRANS[etat.ecran];
  const contexte: ContexteMenus = {
    nav,
    drapeaux: p.drapeaux,
    collaborateur: p.collaborateur,
    theme: p.theme,
    surTheme: p.surTheme,
    surVerrouiller: p.surVerrouiller,
  };
  useClavierVirtuel();

  // Le retour matériel ou logiciel passe par un seul événement, traité dans l'ordre de la coquille.
  useEffect(() => {
    const surRetour = () => nav.retour();
    window.addEventListener('tolvex-back', surRetour);
    return () => window.removeEventListener('tolvex-back', surRetour);
  }, [nav.retour]);

  const demanderRetour = () => window.dispatchEvent(new Event('tolvex-back'));
  const navBasVisible =
    p.telephone &&
    profil.afficherBarreInferieure &&
    (etat.ecran !== 'module' || etat.sousVue === 'liste');

  return (
    <div
      class={`tx-coquille${etat.barreLateraleRepliee ? ' tx-coquille--repliee' : ''}${navBasVisible ? ' tx-coquille--nav-bas' : ''}`}
    >
      {p.bandeau}
      {p.modeFormation && (
        <div class="tx-bandeau-formation" role="status">
          <span>Mode formation — Données fictives isolées</span>
          <button type="button" class="tx-bouton tx-bouton--petit" onClick={p.surQuitterFormation}>
            Revenir au mode opérationnel
          </button>
        </div>
      )}
      <EnTete
        telephone={p.telephone}
        surAccueil={etat.ecran === 'accueil'}
        menuModulesOuvert={etat.menuModulesOuvert}
        barreLateraleRepliee={etat.barreLateraleRepliee}
        theme={p.theme}
        identifiant={p.identifiant}
        collaborateur={p.collaborateur}
        afficherParametres={!p.collaborateur && p.drapeaux.peutGererParametres}
        ecran={etat.ecran}
        surRetour={demanderRetour}
        surMenuModules={nav.basculerMenuModules}
        surBarreLaterale={nav.basculerBarreLaterale}
        surTheme={p.surTheme}
        surParametres={() => nav.allerA('parametres')}
        surVerrouiller={p.surVerrouiller}
      />
      {etat.menuModulesOuvert && (
        <MenuFlottant
          nom="Menu des modules"
          position="haut-gauche"
          sections={sectionsMenuModules(contexte)}
          fermerSi="(min-width: 1024px)"
          surFermer={nav.fermerMenus}
        />
      )}
      <div class="tx-corps">
        {!p.telephone && <BarreLaterale entrees={entreesBarreLaterale(contexte)} />}
        <main class="tx-principal">
          {p.telephone && profil.afficherBarreContextuelle && (
            <BarreContextuelle
              titre={
                etat.ecran === 'dossier'
                  ? `${profil.titreDefaut} ${etat.codeDossier}`
                  : profil.titreDefaut
              }
              boutonAccueil={profil.afficherBoutonAccueil}
              surRetour={demanderRetour}
              surAccueil={() => nav.allerA('accueil', true)}
            />
          )}
          <div class="tx-ecran">
            <AvisEquipe />
            {p.children}
          </div>
        </main>
      </div>
      {etat.enAttente && (
        <Dialogue
          titre="Modifications non enregistrées"
          nomAccessible="Quitter le formulaire en cours"
          surFermer={nav.continuerSaisie}
          actions={
            <>
              <button type="button" class="tx-bouton" data-autofocus onClick={nav.continuerSaisie}>
                Continuer la saisie
              </button>
              <button
                type="button"
                class="tx-bouton tx-bouton--danger"
                onClick={nav.quitterSansEnregistrer}
              >
                Quitter sans enregistrer
              </button>
            </>
          }
        >
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur
          ce formulaire ou quitter sans enregistrer ?
        </Dialogue>
      )}
      {p.dialogues}
      {etat.menuPlusOuvert && (
        <MenuFlottant
          nom="Menu Plus"
          position="bas-droite"
          sections={sectionsMenuPlus(contexte)}
          surFermer={nav.fermerMenus}
        />
      )}
      {navBasVisible && (
        <NavigationInferieure
          entrees={entreesNavigationInferieure(contexte)}
          plusOuvert={etat.menuPlusOuvert}
          surPlus={nav.basculerMenuPlus}
        />
      )}
    </div>
  );
}
