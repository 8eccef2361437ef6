// Barre d'information d'un écran : un seul message à la fois, remplacé par le suivant.
import type { JSX } from 'preact';
import { useCallback, useState } from 'preact/hooks';
import { Icone } from './Icone';

export type TonMessage = 'info' | 'succes' | 'erreur' | 'alerte';

export interface MessageInformation {
  texte: string;
  ton: TonMessage;
}

const ICONES: Record<TonMessage, string> = {
  info: 'info',
  succes: 'succes',
  erreur: 'alerte',
  alerte: 'alerte',
};

export interface ProprietesBarreInformation {
  message: MessageInformation | null;
  /** Bouton « Fermer » quand présent. */
  surFermer?: () => void;
}

export function BarreInformation({
  message,
  surFermer,
}: ProprietesBarreInformation): JSX.Element | null {
  if (!message || message.texte === '') return null;
  return (
    <div
      class={`tx-barre-info tx-barre-info--${message.ton}`}
      role={message.ton === 'erreur' ? 'alert' : 'status'}
      aria-live="polite"
    >
      <Icone nom={ICONES[message.ton]} taille={18} />
      <span class="tx-barre-info__texte">{message.texte}</span>
      {surFermer && (
        <button
          type="button"
          class="tx-bouton tx-bouton--discret tx-bouton--petit"
          aria-label="Fermer le message"
          onClick={surFermer}
        >
          Fermer
        </button>
      )}
    </div>
  );
}

/** Message courant d'un écran et ses deux opérations. */
export function useBarreInformation(): {
  message: MessageInformation | null;
  afficher: (texte: string, ton?: TonMessage) => void;
  effacer: () => void;
} {
  const [message, setMessage] = useState<MessageInformation | null>(null);
  const afficher = useCallback(
    (texte: string, ton: TonMessage = 'info') => setMessage({ texte, ton }),
    [],
  );
  const effacer = useCallback(() => setMessage(null), []);
  return { message, afficher, effacer };
}
