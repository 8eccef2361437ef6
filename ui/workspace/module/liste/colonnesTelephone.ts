// Tableau téléphone : au plus trois colonnes (première colonne, montant, statut), en-têtes courts,
// alignements et ligne de totaux.
import { versNombre } from '../../../core/nombres';
import { normaliserRecherche } from '../../../core/recherche';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { colonnesAvecMontant, estMontantTelephone } from '../../../core/montants';

const PLACES = 3;

function champDe(module: DefinitionModule, cle: string): DefinitionChamp | undefined {
  return module.champs.find((c) => c.cle === cle);
}

export function colonnesTelephone(module: DefinitionModule): string[] {
  const colonnes = colonnesAvecMontant(module, module.colonnes);
  const premiere = colonnes[0];
  if (premiere === undefined) return [];
  const cleStatut = colonnes.find((c) => c !== premiere && champDe(module, c)?.type === 'statut');
  const cleMontant = colonnes.slice(1).find((c) => estMontantTelephone(champDe(module, c)));
  // La dernière place revient au statut quand une colonne en est un.
  const places = cleStatut !== undefined ? PLACES - 1 : PLACES;
  const choisies = [premiere];
  for (const cle of colonnes.slice(1)) {
    if (choisies.length >= places) break;
    if (cle !== cleStatut && cle !== cleMontant && !choisies.includes(cle)) choisies.push(cle);
  }
  if (cleMontant !== undefined) {
    if (choisies.length < places) choisies.push(cleMontant);
    else if (choisies.length >= 2) choisies[choisies.length - 1] = cleMontant;
    else choisies.push(cleMontant);
  }
  if (cleStatut !== undefined) choisies.push(cleStatut);
  return choisies;
}

export type Alignement = 'gauche' | 'centre' | 'droite';

export function alignementTelephone(champ: DefinitionChamp | undefined): Alignement {
  if (!champ) return 'gauche';
  if (estMontantTelephone(champ) || champ.type === 'entier' || champ.type === 'decimal')
    return 'droite';
  if (champ.type === 'statut' || champ.type === 'date') return 'centre';
  return 'gauche';
}

const REGLES_ENTETE: readonly [(t: string) => boolean, string][] = [
  [(t) => t.startsWith('immatriculation'), 'Véhicule'],
  [(t) => t.startsWith('numero') || t.includes('n°'), 'Réf.'],
  [(t) => t.startsWith('categorie'), 'Cat.'],
  [(t) => t.startsWith('conducteur'), 'Conducteur'],
  [(t) => t.startsWith('statut'), 'Statut'],
  [(t) => t.startsWith('date'), 'Date'],
  [(t) => t.startsWith('montant reellement verse'), 'Versé'],
  [(t) => t.startsWith('montant attendu'), 'Attendu'],
  [(t) => t.startsWith('reste a verser') || t.includes('arrier'), 'Arriéré'],
  [(t) => t.startsWith('solde'), 'Solde'],
  [(t) => t.startsWith('cout total'), 'Coût'],
  [(t) => t.startsWith('montant'), 'Montant'],
  [(t) => t.startsWith('prix'), 'Prix'],
];

/** En-tête court d'une colonne du tableau téléphone, tiré du libellé sans sa partie entre parenthèses. */
export function enteteCourt(libelle: string): string {
  const nettoye = libelle
    .replace(/\([^)]*\)/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  // Les règles s'écrivent sans accents ni majuscules : le libellé est comparé sous la même forme.
  const compare = normaliserRecherche(nettoye);
  for (const [regle, entete] of REGLES_ENTETE) if (regle(compare)) return entete;
  if (nettoye.length <= 13) return nettoye;
  const premierMot = nettoye.split(' ')[0] ?? '';
  if (premierMot.length >= 4 && premierMot.length <= 13) return premierMot;
  return nettoye.slice(0, 12);
}

/** Somme d'une colonne de montant : nombres finis seulement, arrondie au centième. */
export function totalColonne(fiches: readonly ValeursFiche[], cle: string): number {
  let somme = 0;
  for (const fiche of fiches) {
    const nombre = versNombre(fiche[cle]);
    if (Number.isFinite(nombre)) somme += nombre;
  }
  return Math.round(somme * 100) / 100;
}
