// Navigation du bas des téléphones : les trois premiers modules et « Plus », en quatre colonnes.
import type { JSX } from 'preact';
import { Icone } from '../../composants/Icone';
import type { EntreeMenu } from './entrees-menus';

export interface ProprietesNavigationInferieure {
  entrees: EntreeMenu[];
  plusOuvert: boolean;
  surPlus: () => void;
}

export function NavigationInferieure({
  entrees,
  plusOuvert,
  surPlus,
}: ProprietesNavigationInferieure): JSX.Element {
  return (
    <nav class="tx-nav-bas" aria-label="Navigation principale">
      {entrees.map((e) => (
        <button
          key={e.cle}
          type="button"
          class={`tx-nav-bas__entree${e.actif ? ' tx-nav-bas__entree--actif' : ''}`}
          aria-current={e.actif ? 'page' : undefined}
          onClick={e.action}
        >
          <Icone nom={e.icone} taille={22} />
          <span>{e.court ?? e.libelle}</span>
        </button>
      ))}
      <button
        type="button"
        class={`tx-nav-bas__entree${plusOuvert ? ' tx-nav-bas__entree--actif' : ''}`}
        aria-expanded={plusOuvert}
        onClick={surPlus}
      >
        <Icone nom="bouton-plus" taille={22} />
        <span>Plus</span>
      </button>
    </nav>
  );
}
