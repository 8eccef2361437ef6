// Métadonnées portées par toute fiche métier, à côté de ses champs : jamais des clés de champ.
import { CLES_METADONNEES } from '../core/regles-ecriture';
import type { ValeursFiche } from '../core/types';

export { CLES_METADONNEES };

export interface MetadonneesFiche {
  id: string;
  /** Identifiant de l'écriture qui a produit cet état ; une écriture rejouée avec le même est ignorée. */
  op_uuid: string;
  /** 1 à la création, +1 à chaque écriture par enregistrerFiche. */
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
}

/** Fiche stockée d'une table de module : champs métier et métadonnées, à plat. */
export type Fiche = ValeursFiche & MetadonneesFiche;

const METADONNEES = new Set<string>(CLES_METADONNEES);

/** Vrai pour une clé de métadonnée (la fenêtre de conflit masque exactement celles-ci). */
export function estCleMetadonnee(cle: string): boolean {
  return METADONNEES.has(cle);
}

/**
 * Version stockée lue comme entier : un nombre entier positif, ou un texte de chiffres (fichier
 * restauré ou importé) ; toute autre valeur compte pour 0. Jamais de concaténation « 3 » + 1.
 */
export function lireVersion(valeur: unknown): number {
  const nombre =
    typeof valeur === 'string' && /^\d+$/.test(valeur.trim()) ? Number(valeur.trim()) : valeur;
  return typeof nombre === 'number' && Number.isSafeInteger(nombre) && nombre >= 0 ? nombre : 0;
}
