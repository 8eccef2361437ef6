// Profils des écrans de la coquille : barres affichées et contrat de navigation de chacun.
export type IdEcran =
  | 'accueil'
  | 'module'
  | 'parametres'
  | 'equipe'
  | 'journal'
  | 'formation'
  | 'aide'
  | 'apropos'
  | 'dossier';

export interface ProfilEcran {
  ecran: IdEcran;
  role: 'racine' | 'module_principal' | 'secondaire';
  titreDefaut: string;
  estSecondaire: boolean;
  pointsEntree: readonly string[];
  destinationsSortie: readonly string[];
  comportementRetour: string;
  comportementFermer: string;
  protectionSaisie: boolean;
  barresRequises: readonly string[];
  afficherBarreContextuelle: boolean;
  afficherBarreInferieure: boolean;
  afficherBoutonAccueil: boolean;
}

function secondaire(
  ecran: IdEcran,
  titreDefaut: string,
  pointsEntree: readonly string[],
  destinationsSortie: readonly string[],
  comportementRetour: string,
): ProfilEcran {
  return {
    ecran,
    role: 'secondaire',
    titreDefaut,
    estSecondaire: true,
    pointsEntree,
    destinationsSortie,
    comportementRetour,
    comportementFermer: "Revient à l'écran précédent",
    protectionSaisie: false,
    barresRequises: ['superieure', 'contextuelle'],
    afficherBarreContextuelle: true,
    afficherBarreInferieure: false,
    afficherBoutonAccueil: true,
  };
}

export const PROFILS_ECRANS: Readonly<Record<IdEcran, ProfilEcran>> = {
  accueil: {
    ecran: 'accueil',
    role: 'racine',
    titreDefaut: 'Tableau de bord',
    estSecondaire: false,
    pointsEntree: ['demarrage', 'menu_modules', 'menu_plus', 'bouton_accueil'],
    destinationsSortie: [
      'module',
      'parametres',
      'equipe',
      'journal',
      'formation',
      'aide',
      'apropos',
    ],
    comportementRetour: 'Aucun bouton Retour fictif à la racine',
    comportementFermer: 'N/A (racine)',
    protectionSaisie: false,
    barresRequises: ['superieure', 'inferieure'],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: false,
  },
  module: {
    ecran: 'module',
    role: 'module_principal',
    titreDefaut: 'Module métier',
    estSecondaire: false,
    pointsEntree: ['barre_inferieure', 'menu_modules', 'menu_plus', 'accueil'],
    destinationsSortie: ['formulaire', 'fiche', 'apercu_pdf', 'accueil', 'precedent'],
    comportementRetour:
      "Dépile l'historique réel ou ferme la sous-vue (formulaire/fiche/PDF) avec conservation du contexte",
    comportementFermer: 'Ferme la sous-vue active sans perte silencieuse',
    protectionSaisie: true,
    barresRequises: ['superieure', 'inferieure'],
    afficherBarreContextuelle: false,
    afficherBarreInferieure: true,
    afficherBoutonAccueil: true,
  },
  parametres: secondaire(
    'parametres',
    'Paramètres',
    ['menu_modules', 'menu_plus', 'barre_superieure'],
    ['precedent', 'accueil'],
    "Dépile l'historique réel sans perte de contexte",
  ),
  equipe: secondaire(
    'equipe',
    'Équipe & Wi-Fi local',
    ['menu_modules', 'menu_plus'],
    ['precedent', 'accueil'],
    "Dépile l'historique réel",
  ),
  journal: secondaire(
    'journal',
    "Journal d'audit SHA-256",
    ['menu_modules', 'menu_plus'],
    ['precedent', 'accueil'],
    "Dépile l'historique réel",
  ),
  formation: secondaire(
    'formation',
    'Formation hors ligne',
    ['menu_modules', 'menu_plus', 'module'],
    ['precedent', 'accueil', 'apercu_pdf'],
    "Dépile l'historique réel",
  ),
  aide: secondaire(
    'aide',
    'Aide interactive',
    ['menu_modules', 'menu_plus', 'accueil'],
    ['precedent', 'accueil'],
    "Dépile l'historique réel",
  ),
  apropos: secondaire(
    'apropos',
    'À propos',
    ['menu_modules', 'menu_plus'],
    ['precedent', 'accueil'],
    "Dépile l'historique réel",
  ),
  dossier: secondaire(
    'dossier',
    'Dossier',
    ['accueil', 'module', 'recherche'],
    ['precedent', 'accueil', 'module', 'apercu_pdf'],
    "Dépile l'historique réel",
  ),
};
