// Confirmation d'une suppression : le libellé dit ce qui part (sélection, fiche ou clé d'affichage).
import type { JSX } from 'preact';
import { Dialogue } from '../../../composants/Dialogue';

export interface DemandeSuppression {
  ids: string[];
  libelle: string;
}

export function DialogueSuppression({
  demande,
  surAnnuler,
  surConfirmer,
}: {
  demande: DemandeSuppression;
  surAnnuler: () => void;
  surConfirmer: () => void;
}): JSX.Element {
  return (
    <Dialogue
      titre="Confirmer la suppression"
      surFermer={surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={surAnnuler}>
            Annuler
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire tx-module__danger-plein"
            onClick={surConfirmer}
          >
            Confirmer la suppression
          </button>
        </>
      }
    >
      <p>
        Voulez-vous supprimer définitivement <strong>{demande.libelle}</strong> ? Cette opération
        est enregistrée dans le journal d'audit SHA-256.
      </p>
    </Dialogue>
  );
}
