// Filtre de statut et recherche sans accents sur les valeurs que la personne voit : les champs du
// catalogue (montants aussi sous leur forme groupée), jamais l'id, la version, les drapeaux ni
// les horodatages.
import { formaterSaisieNombre } from '../../../core/nombres';
import { normaliserRecherche } from '../../../core/recherche';
import type { DefinitionChamp, ValeursFiche } from '../../../core/types';
import { estColonneMontant } from '../montants';

export const TOUS = 'TOUS';

// Les fiches chargées ne changent jamais en place (chaque écriture recharge la table) :
// le texte de recherche d'une fiche se calcule donc une fois pour toutes.
const meulesDeFoin = new WeakMap<ValeursFiche, string>();

function textesChamp(champ: DefinitionChamp, valeur: unknown): string[] {
  if (valeur === undefined || valeur === null || typeof valeur === 'boolean') return [];
  if (typeof valeur === 'object') return [];
  const brut = String(valeur);
  if (estColonneMontant(champ) || champ.type === 'entier' || champ.type === 'decimal') {
    const groupe = formaterSaisieNombre(valeur, champ.type, false);
    return groupe === brut ? [brut] : [brut, groupe];
  }
  return [brut];
}

export function meuleDeFoin(fiche: ValeursFiche, champs: readonly DefinitionChamp[]): string {
  let texte = meulesDeFoin.get(fiche);
  if (texte === undefined) {
    texte = normaliserRecherche(champs.flatMap((c) => textesChamp(c, fiche[c.cle])).join(' '));
    meulesDeFoin.set(fiche, texte);
  }
  return texte;
}

const TRANCHE_PRECHAUFFAGE = 1000;

/**
 * Construit d'avance, par tranches entre deux images, les textes de recherche des fiches chargées :
 * la première frappe n'a plus à le faire. Rend la fonction qui interrompt le travail.
 */
export function prechaufferRecherche(
  fiches: readonly ValeursFiche[],
  champs: readonly DefinitionChamp[],
): () => void {
  let position = 0;
  let minuterie = 0;
  const tranche = () => {
    const fin = Math.min(fiches.length, position + TRANCHE_PRECHAUFFAGE);
    for (; position < fin; position += 1) meuleDeFoin(fiches[position]!, champs);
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
  champs: readonly DefinitionChamp[],
): T[] {
  const requete = normaliserRecherche(recherche).trim();
  const filtrer = filtreStatut !== TOUS && cleStatut !== undefined;
  if (!filtrer && requete === '') return fiches.slice();
  return fiches.filter((fiche) => {
    if (filtrer && String(fiche[cleStatut] ?? '') !== filtreStatut) return false;
    return requete === '' || meuleDeFoin(fiche, champs).includes(requete);
  });
}
