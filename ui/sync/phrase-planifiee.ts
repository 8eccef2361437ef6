// Phrase secrète des sauvegardes planifiées : gardée en mémoire pour la session seulement, jamais
// écrite (ni magasin, ni préférences, ni journal). Demandée une fois après le déverrouillage.
let phrase: string | null = null;
let demandee = false;
const abonnes = new Set<() => void>();

export function phrasePlanifiee(): string | null {
  return phrase;
}

export function retenirPhrasePlanifiee(nouvelle: string | null): void {
  phrase = nouvelle;
  demandee = true;
  signalerPlanification();
}

/** Le réglage ou la phrase a changé : la planification en cours se met à jour. */
export function signalerPlanification(): void {
  for (const abonne of abonnes) abonne();
}

/** Vrai tant que la phrase n'a été ni saisie ni remise à plus tard pendant cette session. */
export function phraseADemander(): boolean {
  return !demandee;
}

export function ecouterPlanification(abonne: () => void): () => void {
  abonnes.add(abonne);
  return () => {
    abonnes.delete(abonne);
  };
}
