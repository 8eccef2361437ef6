// Format du catalogue des modules : chaque écran, table, document et exemple en est dérivé.

/** Valeurs d'une fiche : champs métier sous leur `cle` (plus, une fois stockée, ses métadonnées). */
export type ValeursFiche = Record<string, unknown>;

/** Genres de champ ; `decimal` et `booleen` sont admis par les écrans sans être utilisés par les modules. */
export type TypeChamp =
  | 'texte'
  | 'reference'
  | 'select'
  | 'statut'
  | 'date'
  | 'entier'
  | 'montant'
  | 'calcule'
  | 'textarea'
  | 'decimal'
  | 'booleen';

interface ChampCommun {
  cle: string;
  libelle: string;
  obligatoire?: boolean;
  court?: boolean;
  /** Valeur initiale d'une nouvelle fiche (formulaire, création rapide, cellule CSV vide). */
  auto?: () => unknown;
  /** Quand présent, le champ n'est affiché et contrôlé que si la fonction rend vrai. */
  afficheSi?: (valeurs: ValeursFiche) => boolean;
}

export type ChampSimple = ChampCommun & {
  type: 'texte' | 'date' | 'entier' | 'montant' | 'textarea' | 'decimal' | 'booleen';
  /** Forme gardée d'un texte saisi (appliquée à la frappe). */
  normaliser?: (texte: string) => string;
};
export type ChampChoix = ChampCommun & { type: 'select' | 'statut'; options: readonly string[] };
export type ChampCalcule = ChampCommun & {
  type: 'calcule';
  calcule: (valeurs: ValeursFiche) => number;
};
export type ChampReference = ChampCommun & {
  type: 'reference';
  /** `table` du module désigné. */
  reference: string;
};

/** Définition d'un champ : union discriminée par `type`. */
export type DefinitionChamp = ChampSimple | ChampChoix | ChampCalcule | ChampReference;

export interface DefinitionIndicateur {
  libelle: string;
  /** Valeur calculée sur les fiches que la liste affiche. */
  formule: (fiches: readonly ValeursFiche[]) => number;
  estMontant?: boolean;
  unite?: string;
  /** Colonne de montant que l'indicateur détaille dans la ligne TOTAL des documents. */
  colonne?: string;
}

export interface DefinitionDocument {
  id: string;
  nom: string;
  format: 'A4';
  signable: boolean;
}

export interface TriDefaut {
  colonne: string;
  sens: 'asc' | 'desc';
}

export interface DefinitionModule {
  id: string;
  nom: string;
  nomCourt?: string;
  /** Nom du fichier SVG du dossier `icones`. */
  icone: string;
  /** Table du magasin de fiches, des sauvegardes, paquets de synchronisation et instantanés. */
  table: string;
  objetCentral: string;
  champs: readonly DefinitionChamp[];
  /** Colonnes de liste ; la première étiquette lignes et documents, les quatre premières sont indexées. */
  colonnes: readonly string[];
  triDefaut: TriDefaut;
  indicateurs: readonly DefinitionIndicateur[];
  /** Montant ajouté aux colonnes des listes à l'écran quand elles n'en montrent aucun. */
  montantListe?: string;
  /** Sens d'un montant dans les listes : -1 pour une sortie, montrée et totalisée en négatif. */
  signeMontant?: (fiche: ValeursFiche) => 1 | -1;
  documents: readonly DefinitionDocument[];
  /** Fiches d'exemple, sans métadonnées ni champs calculés. */
  exemples: readonly ValeursFiche[];
}
