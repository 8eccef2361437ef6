// Barre latérale (à partir de 640 px) : icônes et libellés courts jusqu'à 1023 px, icônes et
// noms complets en ligne au-delà, où elle peut être repliée.
import type { JSX } from 'preact';
import { Icone } from '../../composants/Icone';
import type { EntreeMenu } from './entrees-menus';

export function BarreLaterale({ entrees }: { entrees: EntreeMenu[] }): JSX.Element {
  return (
    <nav class="tx-laterale" aria-label="Navigation latérale">
      {entrees.map((e) => (
        <button
          key={e.cle}
          type="button"
          class={`tx-laterale__entree${e.actif ? ' tx-laterale__entree--actif' : ''}`}
          aria-current={e.actif ? 'page' : undefined}
          title={e.bulle}
          onClick={e.action}
        >
          <Icone nom={e.icone} taille={20} />
          <span class="tx-laterale__long">{e.libelle}</span>
          <span class="tx-laterale__court">{e.court ?? e.libelle}</span>
        </button>
      ))}
    </nav>
  );
}
