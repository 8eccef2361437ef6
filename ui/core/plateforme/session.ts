// Magasin de session : survit au rechargement de la fenêtre et disparaît avec elle. Il ne
// contient que l'identifiant du compte connecté, celui du dernier compte connecté (gardé au
// verrouillage pour que l'écran de déverrouillage repropose ce compte) et le jeton du collaborateur.
import { stockageGarde } from './stockage-garde';

export const CLE_SESSION_UID = 'tolvex-session-uid';
export const CLE_SESSION_DERNIER_UID = 'tolvex-session-dernier-uid';
export const CLE_JETON_WIFI = 'tolvex-wifi-secondary-token';

const session = stockageGarde(() => window.sessionStorage);

export const lireSession = session.lire;
export const ecrireSession = session.ecrire;
export const supprimerSession = session.supprimer;

/** Ouvre la session d'un compte : connecté, et dernier compte connecté jusqu'à la prochaine. */
export function ouvrirSession(id: string): void {
  ecrireSession(CLE_SESSION_UID, id);
  ecrireSession(CLE_SESSION_DERNIER_UID, id);
}
