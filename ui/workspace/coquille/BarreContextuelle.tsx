// Barre contextuelle des téléphones, collée sous l'en-tête : « Retour », titre de l'écran et
// « Accueil » (ou un espace de même largeur).
import type { JSX } from 'preact';
import { Icone } from '../../composants/Icone';

export interface ProprietesBarreContextuelle {
  titre: string;
  boutonAccueil: boolean;
  surRetour: () => void;
  surAccueil: () => void;
}

export function BarreContextuelle({
  titre,
  boutonAccueil,
  surRetour,
  surAccueil,
}: ProprietesBarreContextuelle): JSX.Element {
  return (
    <div class="tx-contexte">
      <button
        type="button"
        class="tx-bouton tx-bouton--discret tx-bouton--petit"
        onClick={surRetour}
      >
        <Icone nom="chevron-gauche" taille={18} />
        Retour
      </button>
      <div class="tx-contexte__titre">{titre}</div>
      {boutonAccueil ? (
        <button
          type="button"
          class="tx-bouton tx-bouton--discret tx-bouton--petit"
          onClick={surAccueil}
        >
          <Icone nom="accueil" taille={18} />
          Accueil
        </button>
      ) : (
        <span class="tx-contexte__vide" />
      )}
    </div>
  );
}
