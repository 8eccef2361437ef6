// Verrouillage de session : surveillance de l'inactivité (contrôle toutes les 15 secondes) et du
// passage en arrière-plan. Seuls un appui de pointeur ou une touche comptent comme activité.
import { useEffect, useRef } from 'preact/hooks';

export const LIMITE_PRINCIPAL_MS = 900_000;
export const LIMITE_COLLABORATEUR_MS = 300_000;
export const PERIODE_CONTROLE_MS = 15_000;

export const RAISONS_VERROU = {
  inactivite: "Verrouillage automatique après 15 minutes d'inactivité.",
  arrierePlan: 'Verrouillage automatique après 15 minutes en arrière-plan.',
  manuel: 'Session verrouillée manuellement.',
} as const;

/** Fin d'une session de collaborateur : déconnexion de l'équipe, avec sa raison. */
export const RAISONS_FIN_WIFI = {
  inactivite: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
  arrierePlan: "Session Wi-Fi fermée après 5 minutes d'inactivité.",
  manuel: "Vous avez été déconnecté de l'équipe.",
} as const;

export type CauseFin = 'inactivite' | 'arrierePlan';

let derniereActivite = Date.now();

/** Remet l'horloge d'activité à maintenant (démarrage, connexion). */
export function marquerActivite(): void {
  derniereActivite = Date.now();
}

/**
 * Tant que `active` est vrai, termine la session une seule fois quand l'inactivité ou la durée
 * en arrière-plan atteint la limite. La surveillance s'arrête dès qu'elle a terminé la session.
 */
export function useSurveillanceInactivite(
  active: boolean,
  limiteMs: number,
  surFin: (cause: CauseFin) => void,
): void {
  const rappel = useRef(surFin);
  rappel.current = surFin;

  useEffect(() => {
    if (!active) return;
    let terminee = false;
    let masqueDepuis: number | null = null;

    const terminer = (cause: CauseFin) => {
      if (terminee) return;
      terminee = true;
      nettoyer();
      rappel.current(cause);
    };
    const controle = () => {
      if (Date.now() - derniereActivite >= limiteMs) terminer('inactivite');
    };
    const visibilite = () => {
      if (document.visibilityState === 'hidden') {
        masqueDepuis = Date.now();
      } else if (masqueDepuis !== null && Date.now() - masqueDepuis >= limiteMs) {
        terminer('arrierePlan');
      } else {
        masqueDepuis = null;
      }
    };
    const minuterie = setInterval(controle, PERIODE_CONTROLE_MS);
    window.addEventListener('pointerdown', marquerActivite, true);
    window.addEventListener('keydown', marquerActivite, true);
    document.addEventListener('visibilitychange', visibilite);
    function nettoyer() {
      clearInterval(minuterie);
      window.removeEventListener('pointerdown', marquerActivite, true);
      window.removeEventListener('keydown', marquerActivite, true);
      document.removeEventListener('visibilitychange', visibilite);
    }
    return nettoyer;
  }, [active, limiteMs]);
}
