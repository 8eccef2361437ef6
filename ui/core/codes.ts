// Code généré du premier champ de chaque module : PRÉFIXE-AAAA-XXXX (quatre derniers chiffres de
// l'heure en millisecondes). Pas de contrôle d'unicité : l'utilisateur peut le corriger.
export function genererCode(prefixe: string, instant: Date = new Date()): string {
  return `${prefixe}-${instant.getFullYear()}-${String(instant.getTime()).slice(-4)}`;
}

/** Fonction `auto` du catalogue produisant un code généré à ce préfixe. */
export function codeAuto(prefixe: string): () => string {
  return () => genererCode(prefixe);
}
