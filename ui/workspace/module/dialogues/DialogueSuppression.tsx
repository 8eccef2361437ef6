// Confirmation d'une suppression : le libellé dit ce qui part (le code de la fiche, ou la
// sélection), et combien de fiches d'autres modules la désignent encore.
import type { JSX } from 'preact';
import type { CompteLies } from '../../../core/dossiers';
import { formaterCompte } from '../../../core/nombres';
import type { ValeursFiche } from '../../../core/types';
import { Dialogue } from '../../../composants/Dialogue';
import { JOURS_CORBEILLE } from '../../../store/corbeille';
import { cleAffichage } from '../cleAffichage';

export interface DemandeSuppression {
  ids: string[];
  libelle: string;
  /** Fiches d'autres modules qui désignent celles-ci, par module ; undefined pendant le compte. */
  liees?: CompteLies[];
}

/** Libellé d'une sélection à supprimer : le code d'une fiche seule, sinon le nombre de fiches. */
export function libelleSelection(ids: readonly string[], fiches: readonly ValeursFiche[]): string {
  const seule = ids.length === 1 ? fiches.find((f) => String(f.id) === ids[0]) : undefined;
  return seule ? cleAffichage(seule) : `${formaterCompte(ids.length)} élément(s) sélectionné(s)`;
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
        Voulez-vous supprimer <strong>{demande.libelle}</strong> ? Les fiches supprimées restent{' '}
        {JOURS_CORBEILLE} jours dans la corbeille du module, d'où elles peuvent être restaurées.
        Cette opération est enregistrée dans le journal d'audit SHA-256.
      </p>
      {demande.liees !== undefined && demande.liees.length > 0 && (
        <p class="tx-module__avertissement">
          {formaterCompte(demande.liees.reduce((n, l) => n + l.nombre, 0))} fiche(s) d'autres
          modules désignent encore ce dossier (
          {demande.liees.map((l) => `${l.nom} : ${formaterCompte(l.nombre)}`).join(', ')}) : elles
          garderont une référence vers un dossier absent.
        </p>
      )}
    </Dialogue>
  );
}
