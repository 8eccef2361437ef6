// Ce que l'écran de module reçoit de la racine de l'application et ce qu'il lui signale.
import type { DefinitionModule, ValeursFiche } from './types';
import type { Structure } from './structure';

/** Sous-vues de l'écran de module. */
export type SousVueModule = 'liste' | 'formulaire' | 'fiche';

/** Réponse de l'envoi d'une écriture au poste principal (collaborateur seulement). */
export interface ResultatEcritureDistante {
  ok: boolean;
  message: string;
  /** Fiche stockée chez le principal quand la version de départ était périmée. */
  conflit?: ValeursFiche;
  horsLigne?: boolean;
  record?: ValeursFiche;
}

/** Écriture envoyée au poste principal par un collaborateur. */
export interface EcritureDistante {
  type: 'upsert' | 'delete';
  table: string;
  id: string;
  record?: ValeursFiche;
  baseVersion?: number;
}

/** Fiche modifiée ailleurs depuis l'ouverture du formulaire : les deux versions à départager. */
export interface ConflitEdition {
  table: string;
  id: string;
  local: ValeursFiche;
  distant: ValeursFiche;
}

export interface ProprietesEcranModule {
  module: DefinitionModule;
  /** `identifiant` et `role` du compte connecté. */
  identifiant: string;
  role: string;
  /** Devise d'affichage et paramètres complets de l'organisation. */
  devise: string;
  structure: Structure;
  modeFormation: boolean;
  /** Collaborateur seulement : tables du principal tenues en mémoire et envoi d'une écriture. */
  tablesPrincipal?: Readonly<Record<string, readonly ValeursFiche[]>>;
  envoyerEcriture?: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
  /** Principal : formulaire enregistré sur une version dépassée, pour la fenêtre de conflit. */
  surConflit?: (conflit: ConflitEdition) => void;
  /**
   * Sous-vue tenue par la coquille. Quand elle y revient à `liste` (module rouvert depuis un menu,
   * « Quitter sans enregistrer »), l'écran quitte son formulaire ou sa fiche sans demander.
   */
  sousVue?: SousVueModule;
  /** Saisie non enregistrée dans le formulaire (garde de navigation). */
  surFormulaireModifie: (modifie: boolean) => void;
  /** Sous-vue affichée et son titre (« Nouveau — <objet> », « Fiche — <objet> », nom du module). */
  surSousVue: (vue: SousVueModule, titre: string) => void;
  surDemarrerFormation: (moduleId: string) => void;
  /** Les données du module ont changé : la racine recompte les fiches. */
  surDonneesModifiees: () => void;
  /** Écran « Dossier » du code donné (fiche, actions de ligne, lien du code dossier). */
  surOuvrirDossier?: (code: string) => void;
}
