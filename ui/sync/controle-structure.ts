// Paramètres lus d'une sauvegarde : chaque réglage connu doit avoir le type de sa valeur par
// défaut (texte, oui/non, liste de textes), sinon les montants, l'aperçu et le PDF cassent et aucun
// écran ne peut le réparer. Un réglage mal typé reprend sa valeur par défaut, et l'écran le dit.
import { STRUCTURE_DEFAUT } from '../core/structure';

function bienType(valeur: unknown, defaut: unknown): boolean {
  if (Array.isArray(defaut))
    return Array.isArray(valeur) && valeur.every((v) => typeof v === 'string');
  return typeof valeur === typeof defaut;
}

/** Paramètres corrigés et noms des réglages remis par défaut, dans l'ordre des défauts. */
export function controlerStructure(brute: Record<string, unknown>): {
  structure: Record<string, unknown>;
  remis: string[];
} {
  const structure = { ...brute };
  const remis: string[] = [];
  for (const [cle, defaut] of Object.entries(STRUCTURE_DEFAUT)) {
    if (!(cle in brute) || bienType(brute[cle], defaut)) continue;
    structure[cle] = Array.isArray(defaut) ? [...defaut] : defaut;
    remis.push(cle);
  }
  return { structure, remis };
}
