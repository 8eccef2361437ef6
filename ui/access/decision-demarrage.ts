// Décision de démarrage du poste principal : configuration du propriétaire, récupération (le
// repère de l'hôte dit que des données existaient mais le magasin est vide), session reprise
// (rechargement de la même fenêtre) ou verrou sur le dernier compte connecté dans cette fenêtre,
// à défaut le propriétaire.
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
  uidDernier: string | null = null,
  donneesAttendues = false,
): DecisionDemarrage {
  const premier = comptes[0];
  if (!premier) return donneesAttendues ? { type: 'recuperation' } : { type: 'configuration' };
  const actif = (id: string | null) =>
    id ? comptes.find((c) => c.id === id && c.actif === true) : undefined;
  const enSession = actif(uidSession);
  if (enSession) return { type: 'connecte', compte: enSession };
  // Rechargement pendant le verrou : le compte qui était connecté, pas le premier stocké.
  const propose =
    actif(uidDernier) ??
    comptes.find((c) => c.role === 'proprietaire' && c.actif === true) ??
    premier;
  return { type: 'verrouille', compte: propose, raison: RAISON_DEMARRAGE };
}
