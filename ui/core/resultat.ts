// Résultat d'une opération vue par l'utilisateur : jamais d'exception à travers un écran,
// mais un enregistrement { ok, message } que l'écran affiche tel quel.
import {
  estEspaceInsuffisant,
  PREFIXE_ESPACE_INSUFFISANT,
  TEXTE_ESPACE_INSUFFISANT,
} from './espace-disque';

export type Echec = { ok: false; message: string };
export type Resultat<T extends object = object> = ({ ok: true } & T) | Echec;

function texteBrut(erreur: unknown): string {
  if (erreur instanceof Error) return erreur.message || erreur.name;
  if (typeof erreur === 'string') return erreur;
  return String(erreur);
}

/** Texte lisible d'une erreur quelconque (Error, DOMException, texte, autre) ; un disque plein
 *  est dit en français (le texte de l'hôte, qui porte la place voulue, est gardé tel quel). */
export function texteErreur(erreur: unknown): string {
  const brut = texteBrut(erreur);
  if (brut.startsWith(PREFIXE_ESPACE_INSUFFISANT) || !estEspaceInsuffisant(erreur)) return brut;
  return TEXTE_ESPACE_INSUFFISANT;
}

/** Échec dont le message est un préfixe français suivi du texte de l'erreur ; un disque plein
 *  commence par « Espace disque insuffisant : ». */
export function echec(prefixe: string, erreur: unknown): Echec {
  const texte = texteErreur(erreur);
  if (texte.startsWith(PREFIXE_ESPACE_INSUFFISANT)) return { ok: false, message: texte };
  return { ok: false, message: `${prefixe} : ${texte}` };
}
