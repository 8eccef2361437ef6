// Brouillon resté d'une saisie interrompue (fenêtre fermée, panne) : repris seulement sur demande.
import type { JSX } from 'preact';
import { Dialogue } from '../../../composants/Dialogue';

export function DialogueBrouillon({
  objetCentral,
  date,
  surReprendre,
  surVide,
  surFermer,
}: {
  objetCentral: string;
  /** « 14/12/2026 à 09:30 », vide quand le brouillon ne porte pas sa date. */
  date: string;
  surReprendre: () => void;
  surVide: () => void;
  surFermer: () => void;
}): JSX.Element {
  return (
    <Dialogue
      titre="Brouillon non enregistré"
      surFermer={surFermer}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={surVide}>
            Nouvelle fiche vide
          </button>
          <button type="button" class="tx-bouton tx-bouton--primaire" onClick={surReprendre}>
            {date ? `Reprendre le brouillon du ${date}` : 'Reprendre le brouillon'}
          </button>
        </>
      }
    >
      <p>
        Une saisie de <strong>{objetCentral}</strong> a été interrompue sans être enregistrée.
        Reprendre ce brouillon, ou commencer une fiche vide (le brouillon est alors effacé) ?
      </p>
    </Dialogue>
  );
}
