// Fiches d'exemple chargées depuis le tableau de bord ou générées et effacées depuis les
// paramètres : l'issue s'affiche sur l'écran d'où l'opération est partie.
import { useState } from 'preact/hooks';
import type { MessageInformation, TonMessage } from '../../composants/BarreInformation';
import { effacerExemples, genererExemples } from '../../store/exemples';

export interface OptionsExemples {
  auteur: () => string;
  recompter: () => Promise<void>;
  messageAccueil: (message: MessageInformation | null) => void;
  messageParametres: (texte: string, ton?: TonMessage) => void;
}

export interface Exemples {
  enCours: boolean;
  lancer: (operation: 'generer' | 'effacer', ecran: 'accueil' | 'parametres') => Promise<void>;
}

export function useExemples(o: OptionsExemples): Exemples {
  const [enCours, setEnCours] = useState(false);

  const lancer = async (operation: 'generer' | 'effacer', ecran: 'accueil' | 'parametres') => {
    const identifiant = o.auteur();
    setEnCours(true);
    const r =
      operation === 'generer'
        ? await genererExemples(identifiant)
        : await effacerExemples(identifiant);
    await o.recompter();
    setEnCours(false);
    if (!r.ok) {
      if (ecran === 'accueil') o.messageAccueil({ texte: r.message, ton: 'erreur' });
      else o.messageParametres(r.message, 'erreur');
    } else if (ecran === 'accueil') {
      // Un succès efface l'erreur d'une tentative précédente, qui resterait à côté des nouveaux totaux.
      o.messageAccueil(null);
    } else {
      o.messageParametres(
        operation === 'generer'
          ? `${r.nb} exemples créés.`
          : `${r.nb} exemples supprimés (vos fiches réelles sont préservées).`,
      );
    }
  };

  return { enCours, lancer };
}
