// Barre de sélection de la liste : compte des lignes cochées parmi les lignes affichées et actions
// sur elles. D'autres actions (documents) s'ajoutent en enfants, après la suppression.
import type { ComponentChildren, JSX } from 'preact';
import { formaterCompte } from '../../../core/nombres';

export interface ProprietesBarreSelection {
  /** Lignes cochées parmi les lignes affichées. */
  nbSelectionnes: number;
  /** Lignes affichées (après recherche et filtre). */
  nbAffiches: number;
  peutSupprimer: boolean;
  surSupprimer: () => void;
  children?: ComponentChildren;
}

/** « 2 élément(s) sélectionné(s) sur 3 affiché(s) ». */
export function texteSelection(nbSelectionnes: number, nbAffiches: number): string {
  return `${formaterCompte(nbSelectionnes)} élément(s) sélectionné(s) sur ${formaterCompte(nbAffiches)} affiché(s)`;
}

export function BarreSelection(props: ProprietesBarreSelection): JSX.Element | null {
  const n = props.nbSelectionnes;
  if (n === 0) return null;
  return (
    <div class="tx-module__barre-selection" role="region" aria-label="Sélection">
      <span>{texteSelection(n, props.nbAffiches)}</span>
      {props.peutSupprimer && (
        <button
          type="button"
          class="tx-bouton tx-bouton--petit tx-bouton--danger"
          onClick={props.surSupprimer}
        >
          Supprimer ({formaterCompte(n)})
        </button>
      )}
      {props.children}
    </div>
  );
}
