// Disque plein ou quota du navigateur atteint : l'erreur brute (« Transaction aborted »,
// « QuotaExceededError », « No space left on device ») devient un texte français qui le dit.
export const PREFIXE_ESPACE_INSUFFISANT = 'Espace disque insuffisant : ';

export const TEXTE_ESPACE_INSUFFISANT = `${PREFIXE_ESPACE_INSUFFISANT}l'ordinateur n'a plus assez de place pour enregistrer les données. Libérez de la place sur le disque puis réessayez ; rien n'a été modifié.`;

// Messages des moteurs (Chromium, WebKit/SQLite, Firefox) et des systèmes pour un disque plein.
const MOTIF_DISQUE_PLEIN =
  /quota|disk is full|disk full|no space left|not enough space|espace disque/i;

// Profondeur bornée : une chaîne de causes circulaire ne bloque pas la lecture.
const PROFONDEUR_MAX = 5;

/** Vrai quand l'erreur, ou une de ses causes (Dexie les range sous `inner` ou `failures`), dit un disque plein. */
export function estEspaceInsuffisant(erreur: unknown, profondeur = 0): boolean {
  if (erreur === null || erreur === undefined || profondeur > PROFONDEUR_MAX) return false;
  if (typeof erreur === 'string') return MOTIF_DISQUE_PLEIN.test(erreur);
  if (typeof erreur !== 'object') return false;
  const e = erreur as {
    name?: unknown;
    message?: unknown;
    inner?: unknown;
    cause?: unknown;
    failures?: unknown;
  };
  if (e.name === 'QuotaExceededError') return true;
  if (typeof e.message === 'string' && MOTIF_DISQUE_PLEIN.test(e.message)) return true;
  const causes = [e.inner, e.cause, ...(Array.isArray(e.failures) ? e.failures : [])];
  return causes.some((cause) => estEspaceInsuffisant(cause, profondeur + 1));
}
