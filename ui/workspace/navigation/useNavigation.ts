// État de navigation de la coquille, tenu par la racine : écran et module courants, pile,
// sous-vue et saisie non enregistrée du module, navigation en attente, menus et barre latérale.
import { useCallback, useMemo, useRef, useState } from 'preact/hooks';
import { MODULES } from '../../core/catalogue';
import type { Drapeaux } from '../../access/roles';
import type { SousVueModule } from '../../core/contrat';
import { ecranAutorise } from './acces-ecrans';
import { depilerNavigation, empilerNavigation, type PositionNavigation } from './pile-navigation';
import type { IdEcran } from './profils-ecrans';

export interface EtatNavigation {
  ecran: IdEcran;
  moduleId: string;
  /** Dossier montré par l'écran `dossier`. */
  codeDossier: string;
  pile: readonly PositionNavigation[];
  sousVue: SousVueModule;
  formulaireModifie: boolean;
  /** Navigation retenue par la fenêtre « Modifications non enregistrées ». */
  enAttente: (() => void) | null;
  menuModulesOuvert: boolean;
  menuPlusOuvert: boolean;
  barreLateraleRepliee: boolean;
}

export interface OptionsNavigation {
  drapeaux: Drapeaux;
  collaborateur: boolean;
  /** Travail à l'arrivée sur un écran (recomptage, relectures). */
  surArrivee: (ecran: IdEcran) => void;
  /** Fenêtres de la couche des dialogues que le retour ferme avant de quitter l'écran. */
  fermerDialogueOuvert?: () => boolean;
}

const ETAT_INITIAL: EtatNavigation = {
  ecran: 'accueil',
  moduleId: MODULES[0]!.id,
  codeDossier: '',
  pile: [],
  sousVue: 'liste',
  formulaireModifie: false,
  enAttente: null,
  menuModulesOuvert: false,
  menuPlusOuvert: false,
  barreLateraleRepliee: false,
};

function positionCourante(etat: EtatNavigation): PositionNavigation {
  if (etat.ecran === 'module') return { ecran: 'module', moduleId: etat.moduleId };
  if (etat.ecran === 'dossier') return { ecran: 'dossier', codeDossier: etat.codeDossier };
  return { ecran: etat.ecran };
}

function haut(): void {
  window.scrollTo({ top: 0, left: 0 });
}

export function useNavigation(options: OptionsNavigation) {
  const [etat, setEtat] = useState<EtatNavigation>(ETAT_INITIAL);
  // Lecture synchrone de l'état courant par les opérations (gardes, retour).
  const courant = useRef(etat);
  courant.current = etat;
  const opts = useRef(options);
  opts.current = options;

  const modifier = useCallback((changement: (e: EtatNavigation) => EtatNavigation) => {
    courant.current = changement(courant.current);
    setEtat(courant.current);
  }, []);

  /** Toute navigation passe par ici : un formulaire modifié la retient derrière la fenêtre de confirmation. */
  const executerGarde = useCallback(
    (action: () => void) => {
      const e = courant.current;
      if ((e.ecran === 'module' || e.ecran === 'parametres') && e.formulaireModifie) {
        modifier((x) => ({
          ...x,
          menuModulesOuvert: false,
          menuPlusOuvert: false,
          enAttente: action,
        }));
        return;
      }
      action();
    },
    [modifier],
  );

  const ouvrirModule = useCallback(
    (moduleId: string) =>
      executerGarde(() => {
        modifier((x) => ({
          ...x,
          pile: empilerNavigation(x.pile, positionCourante(x), { ecran: 'module', moduleId }),
          formulaireModifie: false,
          sousVue: 'liste',
          moduleId,
          ecran: 'module',
          menuModulesOuvert: false,
          menuPlusOuvert: false,
        }));
        haut();
      }),
    [executerGarde, modifier],
  );

  const ouvrirDossier = useCallback(
    (codeDossier: string) =>
      executerGarde(() => {
        modifier((x) => ({
          ...x,
          pile: empilerNavigation(x.pile, positionCourante(x), { ecran: 'dossier', codeDossier }),
          formulaireModifie: false,
          sousVue: 'liste',
          codeDossier,
          ecran: 'dossier',
          menuModulesOuvert: false,
          menuPlusOuvert: false,
        }));
        haut();
      }),
    [executerGarde, modifier],
  );

  const allerA = useCallback(
    (ecran: IdEcran, reinitialiser = false) => {
      if (!ecranAutorise(ecran, opts.current.drapeaux, opts.current.collaborateur)) return;
      executerGarde(() => {
        modifier((x) => ({
          ...x,
          pile:
            reinitialiser || ecran === 'accueil'
              ? []
              : empilerNavigation(x.pile, positionCourante(x), { ecran }),
          formulaireModifie: false,
          sousVue: 'liste',
          ecran,
          menuModulesOuvert: false,
          menuPlusOuvert: false,
        }));
        haut();
        opts.current.surArrivee(ecran);
      });
    },
    [executerGarde, modifier],
  );

  /** Demande de retour, dans l'ordre : calendrier, dialogues, menus, écran de module, pile. */
  const retour = useCallback(() => {
    if (document.querySelector('.tolvex-cal-popover')) {
      window.dispatchEvent(new Event('tolvex-back-cal'));
      return;
    }
    const e = courant.current;
    if (e.enAttente) {
      modifier((x) => ({ ...x, enAttente: null }));
      return;
    }
    if (opts.current.fermerDialogueOuvert?.()) return;
    if (e.menuModulesOuvert || e.menuPlusOuvert) {
      modifier((x) => ({ ...x, menuModulesOuvert: false, menuPlusOuvert: false }));
      return;
    }
    const evenement = new Event('tolvex-back-module', { cancelable: true });
    if (!window.dispatchEvent(evenement)) return;
    const depile = depilerNavigation(e.pile, positionCourante(e));
    if (!depile) return;
    const { position, pile } = depile;
    const depiler = () => {
      modifier((x) => ({
        ...x,
        pile,
        ecran: position.ecran,
        moduleId: position.moduleId ?? x.moduleId,
        codeDossier: position.codeDossier ?? x.codeDossier,
      }));
      if (position.ecran === 'accueil') opts.current.surArrivee('accueil');
    };
    // Paramètres modifiés non enregistrés : le retour demande, comme toute autre sortie.
    if (e.ecran === 'parametres' && e.formulaireModifie) executerGarde(depiler);
    else depiler();
  }, [executerGarde, modifier]);

  const operations = useMemo(
    () => ({
      executerGarde,
      ouvrirModule,
      ouvrirDossier,
      allerA,
      retour,
      continuerSaisie: () => modifier((x) => ({ ...x, enAttente: null })),
      quitterSansEnregistrer: () => {
        const action = courant.current.enAttente;
        modifier((x) => ({ ...x, enAttente: null, formulaireModifie: false }));
        action?.();
      },
      basculerMenuModules: () =>
        modifier((x) => ({ ...x, menuModulesOuvert: !x.menuModulesOuvert, menuPlusOuvert: false })),
      basculerMenuPlus: () =>
        modifier((x) => ({ ...x, menuPlusOuvert: !x.menuPlusOuvert, menuModulesOuvert: false })),
      fermerMenus: () =>
        modifier((x) => ({ ...x, menuModulesOuvert: false, menuPlusOuvert: false })),
      basculerBarreLaterale: () =>
        modifier((x) => ({ ...x, barreLateraleRepliee: !x.barreLateraleRepliee })),
      signalerFormulaireModifie: (modifie: boolean) =>
        modifier((x) => ({ ...x, formulaireModifie: modifie })),
      signalerSousVue: (sousVue: SousVueModule) => modifier((x) => ({ ...x, sousVue })),
      /** Connexion, déverrouillage : le tableau de bord, pile vide, rien en attente. */
      revenirAccueil: () =>
        modifier((x) => ({
          ...ETAT_INITIAL,
          moduleId: x.moduleId,
          barreLateraleRepliee: x.barreLateraleRepliee,
        })),
    }),
    [executerGarde, ouvrirModule, ouvrirDossier, allerA, retour, modifier],
  );

  return { etat, ...operations };
}

export type Navigation = ReturnType<typeof useNavigation>;
