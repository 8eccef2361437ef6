// Compte d'une personne (table `comptes`) : seules les empreintes des secrets sont stockées.
import { lireTable } from '../store/tables';

export interface Compte {
  id: string;
  /** Nom de connexion ; toujours comparé en minuscules. */
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
}

export const TABLE_COMPTES = 'comptes';

/** Tous les comptes, dans l'ordre des clés primaires. */
export function lireComptes(): Promise<Compte[]> {
  return lireTable<Compte>(TABLE_COMPTES);
}

/** Premier compte (révoqués compris) dont l'identifiant, en minuscules, est cette clé. */
export function compteParIdentifiant(
  comptes: readonly Compte[],
  identifiant: string,
): Compte | undefined {
  const cle = identifiant.trim().toLowerCase();
  return comptes.find((c) => String(c.identifiant).toLowerCase() === cle);
}
