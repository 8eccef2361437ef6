// Export CSV d'une liste : dialecte ouvert tel quel par un tableur français (BOM, « ; », CRLF).
import { dateDuJour } from '../../../core/dates';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { neutraliserFormule } from './formules';

export const TYPE_MIME_CSV = 'text/csv;charset=utf-8';
const BOM = '\uFEFF';
const SEPARATEUR = ';';
const FIN_LIGNE = '\r\n';

/**
 * Cellule : début de formule neutralisé, puis entre guillemets (guillemets internes doublés) si
 * elle contient ; " CR ou LF, ou commence ou finit par un blanc que la relecture ôterait sinon.
 */
export function celluleCsv(valeur: unknown): string {
  const texte = neutraliserFormule(valeur === undefined || valeur === null ? '' : String(valeur));
  return /[;"\r\n]|^\s|\s$/.test(texte) ? `"${texte.replace(/"/g, '""')}"` : texte;
}

/** Texte complet du fichier : tous les champs du catalogue, métadonnées exclues. */
export function texteCsv(module: DefinitionModule, fiches: readonly ValeursFiche[]): string {
  const lignes = [module.champs.map((c) => celluleCsv(c.libelle)).join(SEPARATEUR)];
  for (const fiche of fiches)
    lignes.push(module.champs.map((c) => celluleCsv(fiche[c.cle])).join(SEPARATEUR));
  return BOM + lignes.join(FIN_LIGNE);
}

export function nomFichierCsv(module: DefinitionModule, jour: string = dateDuJour()): string {
  return `${module.id}-${jour.replace(/\//g, '-')}.csv`;
}
