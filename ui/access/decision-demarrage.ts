// Décision de démarrage du poste principal : configuration du propriétaire, récupération (le
// repère de l'hôte dit que des données existaient mais le magasin est vide), session reprise
// (rechargement de la même fenêtre) ou verrou sur le premier compte.
import type { Compte } from './compte';

export const RAISON_DEMARRAGE =
  'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

export type DecisionDemarrage =
  | { type: 'configuration' }
  | { type: 'recuperation' }
  | { type: 'connecte'; compte: Compte }
  | { type: 'verrouille'; compte: Compte; raison: string };

export function deciderDemarrage(
  comptes: readonly Compte[],
  uidSession: string | null,
  donneesAttendues = false,
): DecisionDemarrage {
  const premier = comptes[0];
  if (!premier) return donneesAttendues ? { type: 'recuperation' } : { type: 'configuration' };
  const enSession = uidSession ? comptes.find((c) => c.id === uidSession) : undefined;
  if (enSession && enSession.actif === true) return { type: 'connecte', compte: enSession };
  return { type: 'verrouille', compte: premier, raison: RAISON_DEMARRAGE };
}
