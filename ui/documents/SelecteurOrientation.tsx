// Sélecteur d'orientation A4 : « Portrait » ou « Paysage », l'orientation courante en évidence.
// La forme complète (paramètres) ajoute la recommandation du genre de document.
import type { JSX } from 'preact';
import {
  NOMS_ORIENTATION,
  ORIENTATIONS_RECOMMANDEES,
  type GenreDocument,
  type Orientation,
} from './orientation';
import { Icone } from '../composants/Icone';

export interface ProprietesSelecteurOrientation {
  valeur: Orientation;
  surChoix: (orientation: Orientation) => void;
  /** Genre dont la recommandation est affichée (forme complète) ; absent : forme compacte. */
  genreRecommande?: GenreDocument;
}

const ORIENTATIONS: readonly Orientation[] = ['portrait', 'landscape'];

export function SelecteurOrientation({
  valeur,
  surChoix,
  genreRecommande,
}: ProprietesSelecteurOrientation): JSX.Element {
  return (
    <div
      class="tx-orientation"
      role="radiogroup"
      aria-label="Orientation du document A4 (impression et PDF)"
    >
      <span class="tx-orientation__texte">Orientation :</span>
      <span class="tx-orientation__choix">
        {ORIENTATIONS.map((o) => (
          <button
            key={o}
            type="button"
            role="radio"
            aria-checked={valeur === o}
            class={
              valeur === o
                ? 'tx-orientation__bouton tx-orientation__bouton--actif'
                : 'tx-orientation__bouton'
            }
            onClick={() => surChoix(o)}
          >
            <Icone nom={o === 'portrait' ? 'portrait' : 'paysage'} taille={16} />
            {NOMS_ORIENTATION[o]}
          </button>
        ))}
      </span>
      {genreRecommande && (
        <span class="tx-orientation__reco">
          (Recommandé : {NOMS_ORIENTATION[ORIENTATIONS_RECOMMANDEES[genreRecommande]]})
        </span>
      )}
    </div>
  );
}
