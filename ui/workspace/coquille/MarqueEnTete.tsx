// Icône de l'application, logo du fabricant (fenêtres larges) et titre ajusté au téléphone :
// le côté gauche commun à l'en-tête de la coquille et à l'en-tête nu.
import type { JSX } from 'preact';
import { useRef } from 'preact/hooks';
import { IDENTITE } from '../../core/identite';
import { LogoFabricant } from '../../composants/LogoFabricant';
import { useAjustementTitre } from '../../composants/ajustement-titre';

export interface ProprietesMarqueEnTete {
  telephone: boolean;
  /** Valeurs dont le changement relance l'ajustement du titre (compte, écran). */
  relance: readonly unknown[];
}

export function MarqueEnTete({ telephone, relance }: ProprietesMarqueEnTete): JSX.Element {
  const titre = useRef<HTMLHeadingElement>(null);
  useAjustementTitre(titre, telephone, relance);
  return (
    <>
      <img
        class="tx-entete__icone-app"
        src="./favicon.svg"
        alt={`Logo ${IDENTITE.nom}`}
        width={36}
        height={36}
      />
      <LogoFabricant class="tx-large-seulement" />
      <h1 ref={titre} class="tx-entete__titre">
        {IDENTITE.nom}
      </h1>
    </>
  );
}
