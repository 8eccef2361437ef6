// Tableau de comparaison de la fenêtre de conflit : une ligne par membre présent d'un côté ou de
// l'autre (ceux de la fiche locale d'abord), métadonnées masquées, libellés du catalogue.
import { moduleParTable } from '../core/catalogue';
import type { ValeursFiche } from '../core/types';
import { estCleMetadonnee } from '../store/metadonnees';

export interface LigneComparaison {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differe: boolean;
}

function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '—';
  return typeof valeur === 'object' ? JSON.stringify(valeur) : String(valeur);
}

export function lignesComparaison(
  table: string,
  local: ValeursFiche,
  distant: ValeursFiche,
): LigneComparaison[] {
  const module = moduleParTable(table);
  const cles = [...new Set([...Object.keys(local), ...Object.keys(distant)])].filter(
    (cle) => !estCleMetadonnee(cle),
  );
  return cles.map((cle) => {
    const l = texteValeur(local[cle]);
    const d = texteValeur(distant[cle]);
    return {
      cle,
      libelle: module?.champs.find((c) => c.cle === cle)?.libelle ?? cle,
      local: l,
      distant: d,
      differe: l !== d,
    };
  });
}
