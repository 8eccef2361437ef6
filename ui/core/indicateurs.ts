// Formules d'indicateurs réutilisées par les modules du catalogue.
import { estAnnulee, estEntree } from './calculs';
import { nombreOuZero } from './nombres';
import type { ValeursFiche } from './types';

type Formule = (fiches: readonly ValeursFiche[]) => number;

/** Somme d'un champ sur les fiches non annulées retenues par le filtre. */
export function sommeNonAnnulees(
  cle: string,
  filtre: (f: ValeursFiche) => boolean = () => true,
): Formule {
  return (fiches) =>
    fiches.reduce(
      (total, f) => (estAnnulee(f) || !filtre(f) ? total : total + nombreOuZero(f[cle])),
      0,
    );
}

/** Nombre de fiches portant ce statut (annulées comprises). */
export function compterStatut(statut: string): Formule {
  return (fiches) => fiches.filter((f) => String(f.statut ?? '') === statut).length;
}

/** Nombre total de fiches. */
export const nombreFiches: Formule = (fiches) => fiches.length;

/** Solde des mouvements non annulés : entrées moins sorties. */
export function soldeMouvements(cle: string): Formule {
  const entrees = sommeNonAnnulees(cle, estEntree);
  const sorties = sommeNonAnnulees(cle, (f) => !estEntree(f));
  return (fiches) => entrees(fiches) - sorties(fiches);
}
