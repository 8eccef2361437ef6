// Écran dont le contenu arrive avec un prochain lot (module, formation, aide, équipe) :
// son titre seulement, sans contrôle qui ferait semblant de fonctionner.
import type { JSX } from 'preact';
import { Icone } from '../commun/Icone';

export function EcranProvisoire({ titre, icone }: { titre: string; icone: string }): JSX.Element {
  return (
    <section class="tx-carte tx-provisoire" data-ecran-provisoire>
      <span class="tx-provisoire__icone">
        <Icone nom={icone} taille={26} />
      </span>
      <h2>{titre}</h2>
    </section>
  );
}
