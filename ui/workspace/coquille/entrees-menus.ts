// Entrées des menus, de la barre latérale et de la navigation du bas. Les entrées
// administratives n'existent qu'avec leur drapeau, et jamais sur un collaborateur.
import { MODULES, nomCourtModule } from '../../core/catalogue';
import type { Drapeaux } from '../../access/roles';
import type { Theme } from '../theme/theme';
import type { Navigation } from '../navigation/useNavigation';
import type { IdEcran } from '../navigation/profils-ecrans';

export interface EntreeMenu {
  cle: string;
  libelle: string;
  /** Libellé court (barre latérale étroite, navigation du bas). */
  court?: string;
  /** Infobulle (nom complet d'un module quand le libellé est court). */
  bulle?: string;
  icone: string;
  actif: boolean;
  danger?: boolean;
  action: () => void;
}

export interface SectionMenu {
  titre: string;
  entrees: EntreeMenu[];
}

export interface ContexteMenus {
  nav: Navigation;
  drapeaux: Drapeaux;
  collaborateur: boolean;
  theme: Theme;
  surTheme: () => void;
  surVerrouiller: () => void;
}

function ecranActif(nav: Navigation, ecran: IdEcran): boolean {
  return nav.etat.ecran === ecran;
}

function entreeEcran(
  c: ContexteMenus,
  ecran: IdEcran,
  libelle: string,
  icone: string,
  reinitialiser = false,
): EntreeMenu {
  return {
    cle: `${ecran}-${libelle}`,
    libelle,
    icone,
    actif: ecranActif(c.nav, ecran),
    action: () => c.nav.allerA(ecran, reinitialiser),
  };
}

function entreesModules(c: ContexteMenus, debut = 0, fin = MODULES.length): EntreeMenu[] {
  return MODULES.slice(debut, fin).map((m) => ({
    cle: m.id,
    libelle: m.nom,
    court: nomCourtModule(m),
    bulle: m.nom,
    icone: m.icone,
    actif: c.nav.etat.ecran === 'module' && c.nav.etat.moduleId === m.id,
    action: () => c.nav.ouvrirModule(m.id),
  }));
}

/** Entrées administratives permises au compte sur ce poste. */
function administration(c: ContexteMenus, libelleAudit: string): EntreeMenu[] {
  const principal = !c.collaborateur;
  const entrees: EntreeMenu[] = [];
  if (principal && c.drapeaux.peutGererParametres)
    entrees.push(entreeEcran(c, 'parametres', 'Paramètres', 'parametres'));
  if (principal && c.drapeaux.peutGererEquipe)
    entrees.push(entreeEcran(c, 'equipe', 'Équipe & Wi-Fi', 'equipe'));
  if (principal && c.drapeaux.peutVoirAudit)
    entrees.push(entreeEcran(c, 'journal', libelleAudit, 'journal'));
  return entrees;
}

function entreeTheme(c: ContexteMenus): EntreeMenu {
  return {
    cle: 'theme',
    libelle: c.theme === 'clair' ? 'Mode sombre' : 'Mode clair',
    icone: c.theme === 'clair' ? 'mode-sombre' : 'mode-clair',
    actif: false,
    action: () => {
      c.surTheme();
      c.nav.fermerMenus();
    },
  };
}

function entreeVerrou(c: ContexteMenus, libellePrincipal: string): EntreeMenu {
  return {
    cle: 'verrou',
    libelle: c.collaborateur ? 'Déconnexion Wi-Fi' : libellePrincipal,
    icone: c.collaborateur ? 'deconnexion' : 'cadenas',
    actif: false,
    danger: true,
    action: c.surVerrouiller,
  };
}

export function sectionsMenuModules(c: ContexteMenus): SectionMenu[] {
  return [
    {
      titre: 'Navigation',
      entrees: [entreeEcran(c, 'accueil', 'Tableau de bord', 'accueil', true)],
    },
    { titre: 'Modules métier', entrees: entreesModules(c) },
    {
      titre: 'Administration & Outils',
      entrees: [
        ...administration(c, 'Journal SHA-256'),
        entreeEcran(c, 'formation', 'Formation', 'formation'),
        entreeEcran(c, 'aide', 'Aide interactive', 'aide'),
        entreeEcran(c, 'apropos', 'À propos', 'info'),
      ],
    },
    {
      titre: 'Session & Affichage',
      entrees: [entreeTheme(c), entreeVerrou(c, 'Verrouiller la session')],
    },
  ];
}

export function sectionsMenuPlus(c: ContexteMenus): SectionMenu[] {
  return [
    { titre: 'Autres modules', entrees: entreesModules(c, 3) },
    {
      titre: 'Administration & Outils',
      entrees: [
        entreeEcran(c, 'accueil', 'Tableau de bord', 'accueil', true),
        ...administration(c, 'Audit SHA-256'),
        entreeEcran(c, 'formation', 'Formation', 'formation'),
        entreeEcran(c, 'aide', 'Aide', 'aide'),
        entreeEcran(c, 'apropos', 'À propos', 'info'),
      ],
    },
    { titre: 'Affichage & Session', entrees: [entreeTheme(c), entreeVerrou(c, 'Verrouiller')] },
  ];
}

export function entreesBarreLaterale(c: ContexteMenus): EntreeMenu[] {
  const principal = !c.collaborateur;
  return [
    entreeEcran(c, 'accueil', 'Accueil', 'accueil', true),
    ...entreesModules(c),
    ...(principal && c.drapeaux.peutGererEquipe
      ? [entreeEcran(c, 'equipe', 'Équipe', 'equipe')]
      : []),
    ...(principal && c.drapeaux.peutVoirAudit
      ? [entreeEcran(c, 'journal', 'Audit', 'journal')]
      : []),
    entreeEcran(c, 'formation', 'Formation', 'formation'),
    entreeEcran(c, 'aide', 'Aide', 'aide'),
    entreeEcran(c, 'apropos', 'À propos', 'info'),
  ];
}

/** Les trois premiers modules ; « Plus » est ajouté par la barre elle-même. */
export function entreesNavigationInferieure(c: ContexteMenus): EntreeMenu[] {
  return entreesModules(c, 0, 3);
}
