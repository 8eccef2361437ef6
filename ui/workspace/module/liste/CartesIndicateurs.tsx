// Cartes d'indicateurs au-dessus de la liste, dans la grille des indicateurs du tableau de bord
// (deux colonnes, quatre dès 1024 px).
import type { JSX } from 'preact';
import type { CarteIndicateur } from './indicateursListe';

export function CartesIndicateurs({ cartes }: { cartes: readonly CarteIndicateur[] }): JSX.Element {
  return (
    <div class="tx-indicateurs tx-module__indicateurs">
      {cartes.map((carte) => (
        <div key={carte.libelle} class="tx-indicateur tx-module__indicateur">
          <span class="tx-indicateur__libelle">{carte.libelle}</span>
          <strong class="tx-indicateur__valeur tx-module__indicateur-valeur">{carte.valeur}</strong>
        </div>
      ))}
    </div>
  );
}
