// Phrase secrète des sauvegardes planifiées, saisie deux fois (une faute de frappe rendrait
// toutes les sauvegardes de la session illisibles) et gardée en mémoire pour la session.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Dialogue } from '../composants/Dialogue';
import { phraseTropCourte } from './chiffrement';
import './sync.css';

export interface ProprietesDialoguePhrasePlanifiee {
  /** Dossier des sauvegardes, rappelé dans le texte. */
  dossier: string;
  libelleAnnuler: string;
  surValider: (phrase: string) => void;
  surAnnuler: () => void;
}

export function DialoguePhrasePlanifiee(p: ProprietesDialoguePhrasePlanifiee): JSX.Element {
  const [phrase, setPhrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [erreur, setErreur] = useState('');
  const valider = () => {
    if (phraseTropCourte(phrase))
      setErreur('La phrase secrète doit contenir au moins 6 caractères.');
    else if (phrase !== confirmation) setErreur('Les deux saisies de la phrase secrète diffèrent.');
    else p.surValider(phrase);
  };
  const champ = (libelle: string, valeur: string, changer: (v: string) => void) => (
    <label class="tx-champ">
      <span class="tx-libelle">{libelle}</span>
      <input
        class="tx-saisie"
        type="password"
        autocomplete="off"
        placeholder="6 caractères minimum"
        value={valeur}
        onInput={(e) => {
          changer(e.currentTarget.value);
          setErreur('');
        }}
      />
    </label>
  );
  return (
    <Dialogue
      titre="Sauvegardes planifiées"
      largeurMax={460}
      surFermer={p.surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={p.surAnnuler}>
            {p.libelleAnnuler}
          </button>
          <button
            type="submit"
            form="tx-formulaire-phrase-planifiee"
            class="tx-bouton tx-bouton--primaire"
          >
            Utiliser cette phrase
          </button>
        </>
      }
    >
      <p class="tx-muet">
        Les sauvegardes chiffrées vont dans « {p.dossier} ». La phrase secrète reste en mémoire
        jusqu'à la fermeture de l'application : elle n'est jamais enregistrée et sera demandée au
        prochain démarrage.
      </p>
      <form
        id="tx-formulaire-phrase-planifiee"
        onSubmit={(e) => {
          e.preventDefault();
          valider();
        }}
      >
        {champ('Phrase secrète *', phrase, setPhrase)}
        {champ('Confirmer la phrase secrète *', confirmation, setConfirmation)}
      </form>
      {erreur && (
        <p class="tx-sync__erreur" role="alert">
          {erreur}
        </p>
      )}
    </Dialogue>
  );
}
