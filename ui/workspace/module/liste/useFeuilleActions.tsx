// Feuille d'actions d'une ligne de la liste (téléphone et bouton « ⋯ ») : ouvrir, dossier,
// modifier, consulter, imprimer, supprimer. Chaque action referme d'abord la feuille.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import type { ValeursFiche } from '../../../core/types';
import { cleAffichage } from '../cleAffichage';
import { FeuilleActionsLigne } from './FeuilleActionsLigne';

export interface OptionsFeuilleActions {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  surOuvrir: (fiche: ValeursFiche) => void;
  /** Seulement sur les demandes. */
  surOuvrirDossier?: (fiche: ValeursFiche) => void;
  surModifier: (fiche: ValeursFiche) => void;
  surConsulter: (fiche: ValeursFiche) => void;
  surImprimer: (fiche: ValeursFiche) => void;
  surSupprimer: (fiche: ValeursFiche) => void;
}

export interface FeuilleActions {
  ouverte: ValeursFiche | null;
  ouvrir: (fiche: ValeursFiche | null) => void;
  rendu: JSX.Element | null;
}

export function useFeuilleActions(o: OptionsFeuilleActions): FeuilleActions {
  const [feuille, setFeuille] = useState<ValeursFiche | null>(null);
  const puis = (action: (fiche: ValeursFiche) => void, fiche: ValeursFiche) => () => {
    setFeuille(null);
    action(fiche);
  };
  const dossier = o.surOuvrirDossier;
  return {
    ouverte: feuille,
    ouvrir: setFeuille,
    rendu: feuille && (
      <FeuilleActionsLigne
        titre={cleAffichage(feuille)}
        peutEcrire={o.peutEcrire}
        peutSupprimer={o.peutSupprimer}
        surOuvrir={() => o.surOuvrir(feuille)}
        surOuvrirDossier={dossier ? puis(dossier, feuille) : undefined}
        surModifier={() => o.surModifier(feuille)}
        surConsulter={puis(o.surConsulter, feuille)}
        surImprimer={puis(o.surImprimer, feuille)}
        surSupprimer={() => o.surSupprimer(feuille)}
        surFermer={() => setFeuille(null)}
      />
    ),
  };
}
