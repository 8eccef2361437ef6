// En-tête nu des écrans d'avant la session (configuration, déverrouillage, jonction) : icône,
// logo du fabricant sur fenêtre large, nom de l'application ; aucun bouton.
import type { JSX } from 'preact';
import { useDispositionTelephone } from '../../composants/disposition-telephone';
import { MarqueEnTete } from './MarqueEnTete';

const AUCUNE_RELANCE: readonly unknown[] = [];

export function EnTeteNu(): JSX.Element {
  const telephone = useDispositionTelephone();
  return (
    <header class="tx-entete tx-entete--nu">
      <div class="tx-entete__gauche">
        <MarqueEnTete telephone={telephone} relance={AUCUNE_RELANCE} />
      </div>
    </header>
  );
}
