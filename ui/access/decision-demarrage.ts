// Décision de démarrage du poste principal : configuration du propriétaire, session reprise
// (rechargement de la même fenêtre) ou verrou sur le premier compte.
import type { Compte } from './compte';

export const RAISON_DEMARRAGE =
  'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

export type DecisionDemarrage =
  | { type: 'configuration' }
  | { type: 'connecte'; compte: Compte }
  | { type: 'verrouille'; compte: Compte; raison: string };

export function deciderDemarrage(
  comptes: readonly Compte[],
  uidSession: string | null,
): DecisionDemarrage {
  const premier = comptes[0];
  if (!premier) return { type: 'configuration' };
  const enSession = uidSession ? comptes.find((c) => c.id === uidSession) : undefined;
  if (enSession && enSession.actif === true) return { type: 'connecte', compte: enSession };
  return { type: 'verrouille', compte: premier, raison: RAISON_DEMARRAGE };
}
