// Principal : les écrans hors modules suivent les écritures appliquées au magasin (celles de
// l'équipe comme les siennes). Les compteurs relus font relire le tableau de bord, le cockpit et
// l'écran dossier (leur version) ; le journal à l'écran est relu, filtres et page gardés.
import { useEffect, useRef } from 'preact/hooks';
import { ecouterRevision } from '../store/changements';
import type { IdEcran } from '../workspace/navigation/profils-ecrans';

export function useSuiviMagasin(
  principal: boolean,
  ecran: IdEcran,
  recompter: () => Promise<void>,
  chargerJournal: () => Promise<void>,
): void {
  const ecranCourant = useRef(ecran);
  ecranCourant.current = ecran;
  useEffect(() => {
    if (!principal) return;
    return ecouterRevision(() => {
      void recompter();
      if (ecranCourant.current === 'journal') void chargerJournal();
    });
  }, [principal, recompter, chargerJournal]);
}
