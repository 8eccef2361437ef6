// Résultat d'une opération vue par l'utilisateur : jamais d'exception à travers un écran,
// mais un enregistrement { ok, message } que l'écran affiche tel quel.
export type Echec = { ok: false; message: string };
export type Resultat<T extends object = object> = ({ ok: true } & T) | Echec;

/** Texte lisible d'une erreur quelconque (Error, DOMException, texte, autre). */
export function texteErreur(erreur: unknown): string {
  if (erreur instanceof Error) return erreur.message || erreur.name;
  if (typeof erreur === 'string') return erreur;
  return String(erreur);
}

/** Échec dont le message est un préfixe français suivi du texte de l'erreur. */
export function echec(prefixe: string, erreur: unknown): Echec {
  return { ok: false, message: `${prefixe} : ${texteErreur(erreur)}` };
}
