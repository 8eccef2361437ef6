// Rôles et leurs droits : la seule table, lue par les écrans (drapeaux), par le magasin quand il
// applique une écriture d'équipe et, extraite à la construction, par le serveur Wi-Fi de l'hôte.
export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

export interface Drapeaux {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

export const DRAPEAUX_ROLES: Readonly<Record<Role, Drapeaux>> = {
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

export const LIBELLES_ROLES: Readonly<Record<Role, string>> = {
  proprietaire: 'Propriétaire',
  gestionnaire: 'Gestionnaire',
  operateur: 'Opérateur',
  lecteur: 'Lecteur',
};

/** Rôle connu, ou `lecteur` pour toute autre valeur et en l'absence de compte (refus par défaut). */
export function roleConnu(role: unknown): Role {
  return typeof role === 'string' && Object.hasOwn(DRAPEAUX_ROLES, role)
    ? (role as Role)
    : 'lecteur';
}
