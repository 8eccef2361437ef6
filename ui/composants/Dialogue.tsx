// Fenêtre de dialogue modale de la couche des dialogues : voile, titre, corps, actions.
// Échap ou un clic sur le voile la ferment ; le focus entre dans la fenêtre à l'ouverture.
import type { ComponentChildren, JSX } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { useToucheEchap } from './useToucheEchap';

export interface ProprietesDialogue {
  titre: string;
  /** Nom accessible quand il diffère du titre visible. */
  nomAccessible?: string;
  /** Fermeture demandée (Échap, voile) ; absente, la fenêtre ne se ferme que par ses actions. */
  surFermer?: () => void;
  /** Boutons du pied, de droite à gauche sur grand écran, empilés sur téléphone. */
  actions?: ComponentChildren;
  large?: boolean;
  /** Largeur maximale en pixels, quand la fenêtre en fixe une. */
  largeurMax?: number;
  /** Bouton posé à droite du titre (« Fermer ») : le titre lui laisse sa place et passe à la ligne. */
  actionTitre?: ComponentChildren;
  children?: ComponentChildren;
}

export function Dialogue({
  titre,
  nomAccessible,
  surFermer,
  actions,
  large,
  largeurMax,
  actionTitre,
  children,
}: ProprietesDialogue): JSX.Element {
  const fenetre = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const precedent = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const cible = fenetre.current?.querySelector<HTMLElement>(
      '[data-autofocus], button, input, select, textarea',
    );
    (cible ?? fenetre.current)?.focus();
    return () => precedent?.focus();
  }, []);

  useToucheEchap(surFermer);

  return (
    <div
      class="tx-dialogue-voile"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) surFermer?.();
      }}
    >
      <div
        ref={fenetre}
        class={large ? 'tx-dialogue tx-dialogue--large' : 'tx-dialogue'}
        role="dialog"
        aria-modal="true"
        aria-label={nomAccessible ?? titre}
        tabIndex={-1}
        style={largeurMax ? { width: `min(100%, ${largeurMax}px)` } : undefined}
      >
        {actionTitre ? (
          <div class="tx-dialogue__tete">
            <h2 class="tx-dialogue__titre">{titre}</h2>
            {actionTitre}
          </div>
        ) : (
          <h2 class="tx-dialogue__titre">{titre}</h2>
        )}
        <div class="tx-dialogue__corps">{children}</div>
        {actions && <div class="tx-dialogue__actions">{actions}</div>}
      </div>
    </div>
  );
}
