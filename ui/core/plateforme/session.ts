// Magasin de session : survit au rechargement de la fenêtre et disparaît avec elle. Il ne
// contient que l'identifiant du compte connecté et le jeton du collaborateur.
import { stockageGarde } from './stockage-garde';

export const CLE_SESSION_UID = 'tolvex-session-uid';
export const CLE_JETON_WIFI = 'tolvex-wifi-secondary-token';

const session = stockageGarde(() => window.sessionStorage);

export const lireSession = session.lire;
export const ecrireSession = session.ecrire;
export const supprimerSession = session.supprimer;
