// Champs disposés en lignes selon le gabarit : pourcentages des lignes pondérées, paires du
// téléphone, ou une ligne par champ. Partagée par le formulaire et la création rapide.
import type { ComponentChildren, JSX } from 'preact';
import type { DefinitionChamp } from '../../../core/types';
import { dispositionLarge, dispositionTelephone, type CaseDisposee } from './dispositionFormulaire';
import type { Gabarit } from './gabarit';
import type { PresentationChamp } from './presentationChamp';
import { poidsChamp } from './profilLargeur';

export interface ProprietesGrilleChamps {
  champs: readonly DefinitionChamp[];
  presentations: ReadonlyMap<string, PresentationChamp>;
  gabarit: Gabarit;
  rendreChamp: (champ: DefinitionChamp) => ComponentChildren;
}

export function lignesDisposees(
  champs: readonly DefinitionChamp[],
  presentations: ReadonlyMap<string, PresentationChamp>,
  gabarit: Gabarit,
): CaseDisposee[][] {
  if (gabarit === 'large')
    return dispositionLarge(champs.map((c) => ({ cle: c.cle, poids: poidsChamp(c) })));
  if (gabarit === 'telephone') {
    return dispositionTelephone(
      champs.map((c) => ({
        cle: c.cle,
        compatibleDemiColonne: presentations.get(c.cle)?.compatibleDemiColonne ?? false,
      })),
    );
  }
  return champs.map((c) => [{ cle: c.cle, pourcentage: 100 }]);
}

export function GrilleChamps({
  champs,
  presentations,
  gabarit,
  rendreChamp,
}: ProprietesGrilleChamps): JSX.Element {
  const parCle = new Map(champs.map((c) => [c.cle, c]));
  return (
    <div class="tx-module__grille">
      {lignesDisposees(champs, presentations, gabarit).map((ligne) => (
        <div
          key={ligne.map((c) => c.cle).join('|')}
          class="tx-module__rangee"
          style={{
            gridTemplateColumns: ligne.map((c) => `minmax(0, ${c.pourcentage}fr)`).join(' '),
          }}
        >
          {ligne.map((c) => (
            <div
              key={c.cle}
              class="tx-module__case"
              data-cle={c.cle}
              data-pourcentage={c.pourcentage}
            >
              {rendreChamp(parCle.get(c.cle)!)}
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
