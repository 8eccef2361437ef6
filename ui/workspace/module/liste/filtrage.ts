// Filtre de statut et recherche sans accents sur toutes les valeurs stockées de la fiche.
import { normaliserRecherche } from '../../../core/recherche';
import type { ValeursFiche } from '../../../core/types';

export const TOUS = 'TOUS';

// Les fiches chargées ne changent jamais en place (chaque écriture recharge la table) :
// le texte de recherche d'une fiche se calcule donc une fois pour toutes.
const meulesDeFoin = new WeakMap<ValeursFiche, string>();

function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  return typeof valeur === 'object' ? JSON.stringify(valeur) : String(valeur);
}

export function meuleDeFoin(fiche: ValeursFiche): string {
  let texte = meulesDeFoin.get(fiche);
  if (texte === undefined) {
    texte = normaliserRecherche(Object.values(fiche).map(texteValeur).join(' '));
    meulesDeFoin.set(fiche, texte);
  }
  return texte;
}

const TRANCHE_PRECHAUFFAGE = 1000;

/**
 * Construit d'avance, par tranches entre deux images, les textes de recherche des fiches chargées :
 * la première frappe n'a plus à le faire. Rend la fonction qui interrompt le travail.
 */
export function prechaufferRecherche(fiches: readonly ValeursFiche[]): () => void {
  let position = 0;
  let minuterie = 0;
  const tranche = () => {
    const fin = Math.min(fiches.length, position + TRANCHE_PRECHAUFFAGE);
    for (; position < fin; position += 1) meuleDeFoin(fiches[position]!);
    if (position < fiches.length) minuterie = window.setTimeout(tranche, 0);
  };
  minuterie = window.setTimeout(tranche, 0);
  return () => window.clearTimeout(minuterie);
}

/**
 * Fiches retenues par le filtre de statut puis par la recherche (sous-chaîne de la forme normalisée).
 * `cleStatut` est absent quand le module n'a pas de champ statut : le filtre ne s'applique pas.
 */
export function filtrerFiches<T extends ValeursFiche>(
  fiches: readonly T[],
  recherche: string,
  filtreStatut: string,
  cleStatut: string | undefined,
): T[] {
  const requete = normaliserRecherche(recherche).trim();
  const filtrer = filtreStatut !== TOUS && cleStatut !== undefined;
  if (!filtrer && requete === '') return fiches.slice();
  return fiches.filter((fiche) => {
    if (filtrer && String(fiche[cleStatut] ?? '') !== filtreStatut) return false;
    return requete === '' || meuleDeFoin(fiche).includes(requete);
  });
}
