// Filtre de statut et recherche sans accents sur les valeurs que la personne voit : les champs du
// catalogue (montants aussi sous leur forme groupée), jamais l'id, la version, les drapeaux ni
// les horodatages.
import { formaterSaisieNombre } from '../../../core/nombres';
import { normaliserRecherche } from '../../../core/recherche';
import type { DefinitionChamp, ValeursFiche } from '../../../core/types';
import { estColonneMontant } from '../../../core/montants';
import { selonListe } from './memoListe';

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

interface MemoFiltre {
  /** Texte de recherche de chaque fiche, par position dans la liste. */
  meules: string[] | undefined;
  dernier: { requete: string; statut: string; positions: number[] } | undefined;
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
): readonly T[] {
  const requete = normaliserRecherche(recherche).trim();
  const filtrer = filtreStatut !== TOUS && cleStatut !== undefined;
  // Rien à filtrer : la liste elle-même, ce qu'on en a déjà tiré reste valable.
  if (!filtrer && requete === '') return fiches;
  const statut = filtrer ? filtreStatut : TOUS;
  const memo = selonListe<MemoFiltre>(fiches, `filtre|${cleStatut}`, () => ({
    meules: undefined,
    dernier: undefined,
  }));
  if (requete !== '') memo.meules ??= fiches.map((f) => meuleDeFoin(f, champs));
  const meules = memo.meules ?? [];
  const garder = (i: number) =>
    (!filtrer || String(fiches[i]![cleStatut!] ?? '') === filtreStatut) &&
    (requete === '' || meules[i]!.includes(requete));
  // Une frappe qui allonge la recherche ne fait que retirer des fiches : on repart de celles que la
  // précédente a gardées au lieu de reparcourir toute la liste.
  const { dernier } = memo;
  const positions: number[] = [];
  if (dernier && dernier.statut === statut && requete.includes(dernier.requete)) {
    for (const i of dernier.positions) if (garder(i)) positions.push(i);
  } else {
    for (let i = 0; i < fiches.length; i += 1) if (garder(i)) positions.push(i);
  }
  memo.dernier = { requete, statut, positions };
  return positions.map((i) => fiches[i]!);
}
