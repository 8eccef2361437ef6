// Carte d'orientation par défaut des impressions et PDF, par genre de document.
import type { JSX } from 'preact';
import type { GenreDocument, MemoireOrientation, Orientation } from '../../documents/orientation';
import { Icone } from '../../composants/Icone';
import { SelecteurOrientation } from '../../documents/SelecteurOrientation';

/** Genres réglés dans les paramètres (le contrat n'est produit par aucun document). */
export type GenreRegle = Exclude<GenreDocument, 'contrat'>;

const LIGNES: readonly { genre: GenreRegle; libelle: string }[] = [
  { genre: 'fiche', libelle: 'Fiches individuelles' },
  { genre: 'liste', libelle: 'États récapitulatifs & tableaux' },
  { genre: 'vierge', libelle: 'Fiches vierges terrain (PDF)' },
];

export interface ProprietesCarteOrientation {
  orientations: MemoireOrientation;
  surChoix: (genre: GenreRegle, orientation: Orientation) => void;
  surRetablir: () => void;
}

export function CarteOrientation({
  orientations,
  surChoix,
  surRetablir,
}: ProprietesCarteOrientation): JSX.Element {
  return (
    <section id="parametres-orientation" class="tx-carte">
      <h2 class="tx-carte__titre">
        <Icone nom="imprimer" />
        Orientation par défaut des impressions et exports PDF
      </h2>
      <p class="tx-carte__texte">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et
        fichiers PDF. Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou
        d'exporter.
      </p>
      <div class="tx-orientations">
        {LIGNES.map((l) => (
          <div class="tx-orientations__ligne" key={l.genre}>
            <span class="tx-orientations__libelle">{l.libelle}</span>
            <SelecteurOrientation
              valeur={orientations[l.genre]}
              genreRecommande={l.genre}
              surChoix={(o) => surChoix(l.genre, o)}
            />
          </div>
        ))}
      </div>
      <div class="tx-rangee tx-parametres__actions">
        <button type="button" class="tx-bouton" onClick={surRetablir}>
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </section>
  );
}
