// Export CSV d'une liste : dialecte ouvert tel quel par un tableur français (BOM, « ; », CRLF).
import { dateDuJour } from '../../../core/dates';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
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

/**
 * Nom du fichier exporté : module, date et heure à la seconde, pour que deux exports du même jour
 * ne s'écrasent pas (module4-13-12-2026-14h05m09.csv).
 */
export function nomFichierCsv(module: DefinitionModule, instant: Date = new Date()): string {
  const [hh, mm, ss] = [instant.getHours(), instant.getMinutes(), instant.getSeconds()].map((n) =>
    String(n).padStart(2, '0'),
  );
  return `${module.id}-${dateDuJour(instant).replace(/\//g, '-')}-${hh}h${mm}m${ss}.csv`;
}

/** Valeur d'exemple d'un champ dans le modèle, quand le module n'a pas d'exemple qui la porte. */
function exempleChamp(champ: DefinitionChamp): unknown {
  switch (champ.type) {
    case 'date':
      return dateDuJour();
    case 'montant':
      return 85000;
    case 'entier':
    case 'decimal':
      return 1;
    case 'select':
    case 'statut':
      return champ.options[0];
    default:
      return champ.auto ? champ.auto() : '';
  }
}

/** Modèle à remplir : l'en-tête des libellés et une ligne d'exemple aux formats attendus. */
export function texteModeleCsv(module: DefinitionModule): string {
  const exemple = module.exemples[0] ?? {};
  const ligne = module.champs.map((c) => {
    const valeur = exemple[c.cle];
    return valeur === undefined || valeur === '' ? exempleChamp(c) : valeur;
  });
  return texteCsv(module, [Object.fromEntries(module.champs.map((c, i) => [c.cle, ligne[i]]))]);
}

export function nomFichierModeleCsv(module: DefinitionModule): string {
  return `modele-${module.id}.csv`;
}
