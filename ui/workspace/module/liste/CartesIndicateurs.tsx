// Cartes d'indicateurs au-dessus de la liste, dans la grille des indicateurs du tableau de bord
// (deux colonnes, quatre dès 1024 px). Sur un téléphone, repliées en une ligne qui s'ouvre au
// toucher : les premières fiches restent en haut de l'écran.
import type { JSX } from 'preact';
import type { CarteIndicateur } from './indicateursListe';

export function CartesIndicateurs({
  cartes,
  telephone,
}: {
  cartes: readonly CarteIndicateur[];
  telephone: boolean;
}): JSX.Element {
  const grille = (
    <div class="tx-indicateurs tx-module__indicateurs">
      {cartes.map((carte) => (
        <div key={carte.libelle} class="tx-indicateur tx-module__indicateur">
          <span class="tx-indicateur__libelle">{carte.libelle}</span>
          <strong class="tx-indicateur__valeur tx-module__indicateur-valeur">{carte.valeur}</strong>
        </div>
      ))}
    </div>
  );
  if (!telephone) return grille;
  const premiere = cartes[0];
  return (
    <details class="tx-module__indicateurs-plies">
      <summary>
        <span class="tx-module__indicateurs-titre">Indicateurs</span>
        {premiere && (
          <span class="tx-module__indicateurs-resume">
            {premiere.libelle} : <strong>{premiere.valeur}</strong>
          </span>
        )}
      </summary>
      {grille}
    </details>
  );
}
