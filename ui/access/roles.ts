// Drapeaux de capacité : l'interface ne consulte que ces cinq drapeaux, tirés de la table des rôles.
import { type Drapeaux, DRAPEAUX_ROLES, LIBELLES_ROLES, roleConnu } from '../core/roles';

export type { Drapeaux, Role } from '../core/roles';
export { roleConnu };

/**
 * Drapeaux d'un rôle. Sur un collaborateur, les écrans d'équipe, de paramètres et d'audit
 * travaillent sur le magasin du principal : leurs trois drapeaux sont éteints quel que soit le rôle.
 */
export function drapeauxPourRole(role: unknown, collaborateur = false): Drapeaux {
  const drapeaux = { ...DRAPEAUX_ROLES[roleConnu(role)] };
  if (collaborateur) {
    drapeaux.peutGererEquipe = false;
    drapeaux.peutGererParametres = false;
    drapeaux.peutVoirAudit = false;
  }
  return drapeaux;
}

export function libelleRole(role: unknown): string {
  return LIBELLES_ROLES[roleConnu(role)];
}
