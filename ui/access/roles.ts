// Rôles et drapeaux de capacité : l'interface ne consulte que ces cinq drapeaux.
export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Drapeaux {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

const DRAPEAUX: Record<Role, Drapeaux> = {
  proprietaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: true,
    peutGererParametres: true,
    peutVoirAudit: true,
  },
  gestionnaire: {
    peutEcrire: true,
    peutSupprimer: true,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: true,
  },
  operateur: {
    peutEcrire: true,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
  lecteur: {
    peutEcrire: false,
    peutSupprimer: false,
    peutGererEquipe: false,
    peutGererParametres: false,
    peutVoirAudit: false,
  },
};

const LIBELLES: Record<Role, string> = {
  proprietaire: 'Propriétaire',
  gestionnaire: 'Gestionnaire',
  operateur: 'Opérateur',
  lecteur: 'Lecteur',
};

/** Rôle connu, ou `lecteur` pour toute autre valeur et en l'absence de compte. */
export function roleConnu(role: unknown): Role {
  return typeof role === 'string' && Object.hasOwn(DRAPEAUX, role) ? (role as Role) : 'lecteur';
}

/**
 * Drapeaux d'un rôle. Sur un collaborateur, les écrans d'équipe, de paramètres et d'audit
 * travaillent sur le magasin du principal : leurs trois drapeaux sont éteints quel que soit le rôle.
 */
export function drapeauxPourRole(role: unknown, collaborateur = false): Drapeaux {
  const drapeaux = { ...DRAPEAUX[roleConnu(role)] };
  if (collaborateur) {
    drapeaux.peutGererEquipe = false;
    drapeaux.peutGererParametres = false;
    drapeaux.peutVoirAudit = false;
  }
  return drapeaux;
}

export function libelleRole(role: unknown): string {
  return LIBELLES[roleConnu(role)];
}
