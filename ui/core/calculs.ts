// Règles de calcul métier partagées par les modules (champs calculés et indicateurs).
import { nombreOuZero } from './nombres';
import type { ValeursFiche } from './types';

/** Reste à payer : attendu moins versé, jamais négatif. */
export function resteAPayer(valeurs: ValeursFiche): number {
  return Math.max(0, nombreOuZero(valeurs.montant_attendu) - nombreOuZero(valeurs.montant_verse));
}

/** Une fiche annulée (statut « Annulée », possible par import CSV) sort des sommes de montants. */
export function estAnnulee(valeurs: ValeursFiche): boolean {
  return String(valeurs.statut ?? '') === 'Annulée';
}

/** Mouvement de budget entrant : le sens, en minuscules, contient « entr » (Entrée, ENTRÉE, Entree). */
export function estEntree(valeurs: ValeursFiche): boolean {
  return String(valeurs.type_mouvement ?? '')
    .toLowerCase()
    .includes('entr');
}
