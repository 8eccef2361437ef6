// Sortie d'un formulaire modifié : continuer, abandonner (le brouillon est effacé) ou enregistrer.
import type { JSX } from 'preact';
import { Dialogue } from '../../../composants/Dialogue';

export function DialogueQuitter({
  surContinuer,
  surAbandonner,
  surEnregistrer,
}: {
  surContinuer: () => void;
  surAbandonner: () => void;
  surEnregistrer: () => void;
}): JSX.Element {
  return (
    <Dialogue
      titre="Modifications non enregistrées"
      surFermer={surContinuer}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={surContinuer}>
            Continuer la saisie
          </button>
          <button type="button" class="tx-bouton tx-bouton--danger" onClick={surAbandonner}>
            Abandonner
          </button>
          <button type="button" class="tx-bouton tx-bouton--primaire" onClick={surEnregistrer}>
            Enregistrer
          </button>
        </>
      }
    >
      <p>
        Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter
        ou abandonner vos modifications ?
      </p>
    </Dialogue>
  );
}
