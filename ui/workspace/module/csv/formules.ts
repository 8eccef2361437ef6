// Neutralisation des formules : un tableur exécuterait une cellule commençant par = + - @,
// tabulation ou retour chariot. L'export la précède d'une apostrophe, l'import la retire ; une
// valeur qui commençait déjà par des apostrophes en reçoit une de plus, si bien que l'aller-retour
// rend exactement la valeur stockée.
const DEBUT_FORMULE = /^'*[=+\-@\t\r]/;
const NOMBRE_SIMPLE = /^-?\d+(?:\.\d+)?$/;

/** Texte exporté d'une valeur : les nombres tels quels, tout autre début de formule neutralisé. */
export function neutraliserFormule(texte: string): string {
  return DEBUT_FORMULE.test(texte) && !NOMBRE_SIMPLE.test(texte) ? `'${texte}` : texte;
}

/** Inverse de neutraliserFormule sur une cellule lue. */
export function retirerNeutralisation(cellule: string): string {
  return cellule.startsWith("'") && DEBUT_FORMULE.test(cellule.slice(1))
    ? cellule.slice(1)
    : cellule;
}
