// Feuille d'actions d'une ligne du tableau téléphone, titrée par la clé d'affichage de la fiche.
import type { JSX } from 'preact';
import { useEffect } from 'preact/hooks';

export interface ProprietesFeuilleActions {
  titre: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  surOuvrir: () => void;
  surOuvrirDossier?: () => void;
  surModifier: () => void;
  surConsulter: () => void;
  surImprimer: () => void;
  surSupprimer: () => void;
  surFermer: () => void;
}

export function FeuilleActionsLigne(props: ProprietesFeuilleActions): JSX.Element {
  const { surFermer } = props;
  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape') surFermer();
    };
    document.addEventListener('keydown', touche);
    return () => document.removeEventListener('keydown', touche);
  }, [surFermer]);
  return (
    <div
      class="tx-dialogue-voile tx-module__feuille-voile"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) surFermer();
      }}
    >
      <div class="tx-module__feuille" role="dialog" aria-modal="true" aria-label={props.titre}>
        <div class="tx-module__feuille-tete">
          <button
            type="button"
            class="tx-bouton tx-bouton--petit tx-bouton--discret"
            onClick={surFermer}
          >
            Retour
          </button>
          <strong class="tx-module__feuille-titre">{props.titre}</strong>
          <button
            type="button"
            class="tx-bouton tx-bouton--petit tx-bouton--discret"
            onClick={surFermer}
          >
            Fermer
          </button>
        </div>
        <div class="tx-module__feuille-entrees">
          <button type="button" class="tx-bouton tx-bouton--large" onClick={props.surOuvrir}>
            Ouvrir la fiche détaillée
          </button>
          {props.surOuvrirDossier && (
            <button
              type="button"
              class="tx-bouton tx-bouton--large"
              onClick={props.surOuvrirDossier}
            >
              Ouvrir le dossier
            </button>
          )}
          {props.peutEcrire && (
            <button type="button" class="tx-bouton tx-bouton--large" onClick={props.surModifier}>
              Modifier l'enregistrement
            </button>
          )}
          <button type="button" class="tx-bouton tx-bouton--large" onClick={props.surConsulter}>
            Consulter / PDF A4 interne
          </button>
          <button type="button" class="tx-bouton tx-bouton--large" onClick={props.surImprimer}>
            Imprimer A4
          </button>
          {props.peutSupprimer && (
            <button
              type="button"
              class="tx-bouton tx-bouton--large tx-bouton--danger"
              onClick={props.surSupprimer}
            >
              Supprimer
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
