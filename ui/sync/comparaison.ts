// Tableau de comparaison de la fenêtre de conflit : une ligne par membre présent d'un côté ou de
// l'autre (ceux de la fiche locale d'abord), métadonnées masquées, libellés du catalogue.
import { moduleParTable } from '../core/catalogue';
import { formaterMontant } from '../core/nombres';
import type { DefinitionChamp, ValeursFiche } from '../core/types';
import { estCleMetadonnee } from '../store/metadonnees';

export interface LigneComparaison {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differe: boolean;
}

// Un montant s'affiche comme partout ailleurs (groupé, suivi de la devise), pas en nombre brut.
function texteValeur(valeur: unknown, champ: DefinitionChamp | undefined, devise: string): string {
  if (valeur === undefined || valeur === null) return '—';
  if (champ?.type === 'montant' && typeof valeur === 'number')
    return formaterMontant(valeur, devise);
  return typeof valeur === 'object' ? JSON.stringify(valeur) : String(valeur);
}

export function lignesComparaison(
  table: string,
  local: ValeursFiche,
  distant: ValeursFiche,
  devise = 'FCFA',
): LigneComparaison[] {
  const module = moduleParTable(table);
  const cles = [...new Set([...Object.keys(local), ...Object.keys(distant)])].filter(
    (cle) => !estCleMetadonnee(cle),
  );
  return cles.map((cle) => {
    const champ = module?.champs.find((c) => c.cle === cle);
    const l = texteValeur(local[cle], champ, devise);
    const d = texteValeur(distant[cle], champ, devise);
    return {
      cle,
      libelle: champ?.libelle ?? cle,
      local: l,
      distant: d,
      differe: l !== d,
    };
  });
}
