// Caractères qu'aucune police du PDF ne dessine : l'avis du visualiseur, repris tel quel par les
// exports qui ne passent pas par lui, avant l'enregistrement.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Dialogue } from '../composants/Dialogue';

export function texteAbsents(absents: readonly string[]): string {
  return `Caractères que le PDF ne peut pas dessiner (absents du fichier enregistré) : ${absents.join(' ')}`;
}

export function AlerteAbsents({ absents }: { absents: readonly string[] }): JSX.Element | null {
  if (absents.length === 0) return null;
  return (
    <p class="tx-alerte-absents" role="alert">
      {texteAbsents(absents)}
    </p>
  );
}

interface Demande {
  absents: readonly string[];
  repondre: (enregistrer: boolean) => void;
}

/** Demande, avant un export direct, s'il faut enregistrer un PDF où manquent des caractères. */
export function useConfirmationAbsents(): {
  confirmer: (absents: readonly string[]) => Promise<boolean>;
  dialogue: JSX.Element | null;
} {
  const [demande, setDemande] = useState<Demande | null>(null);
  const confirmer = (absents: readonly string[]) =>
    new Promise<boolean>((resoudre) =>
      setDemande({
        absents,
        repondre: (enregistrer) => {
          setDemande(null);
          resoudre(enregistrer);
        },
      }),
    );
  const dialogue = demande ? (
    <Dialogue
      titre="Caractères absents du PDF"
      surFermer={() => demande.repondre(false)}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={() => demande.repondre(false)}>
            Annuler
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            onClick={() => demande.repondre(true)}
          >
            Enregistrer quand même
          </button>
        </>
      }
    >
      <AlerteAbsents absents={demande.absents} />
    </Dialogue>
  ) : null;
  return { confirmer, dialogue };
}
