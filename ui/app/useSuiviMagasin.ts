// Principal : les écrans hors modules suivent les écritures appliquées au magasin (celles de
// l'équipe comme les siennes). Les compteurs relus font relire le tableau de bord, le cockpit et
// l'écran dossier (leur version) ; le journal à l'écran est relu, filtres et page gardés.
import { useEffect, useRef } from 'preact/hooks';
import { ecouterRevision } from '../store/changements';
import type { IdEcran } from '../workspace/navigation/profils-ecrans';

/**
 * Une relecture à la fois : celle demandée pendant qu'une autre court est faite une seule fois
 * après elle. Un journal de milliers d'entrées met plus d'une rafale d'écritures à se relire ;
 * sans cela, les lectures complètes s'empileraient tant que l'équipe écrit.
 */
function uneALaFois(relire: () => Promise<void>): () => void {
  let enCours = false;
  let encore = false;
  const lancer = () => {
    if (enCours) {
      encore = true;
      return;
    }
    enCours = true;
    void relire()
      .catch(() => undefined)
      .finally(() => {
        enCours = false;
        if (encore) {
          encore = false;
          lancer();
        }
      });
  };
  return lancer;
}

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
    const compteurs = uneALaFois(recompter);
    const journal = uneALaFois(chargerJournal);
    return ecouterRevision(() => {
      compteurs();
      if (ecranCourant.current === 'journal') journal();
    });
  }, [principal, recompter, chargerJournal]);
}
