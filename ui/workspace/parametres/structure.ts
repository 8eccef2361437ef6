// Paramètres de l'organisation : nom, pays et devise, en-tête et signataire des documents A4,
// logo, signature et cachet. Tout champ absent d'un enregistrement lu prend sa valeur par défaut.
import { paysParCode, reglagesPays } from '../../core/pays';

export interface Structure {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

export const STRUCTURE_DEFAUT: Readonly<Structure> = Object.freeze({
  nomOrganisme: 'Mon Entreprise',
  niveaux: [],
  paysCode: 'CG',
  devise: 'FCFA',
  mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
  villeSignature: 'Brazzaville',
  signataireTitre: '',
  signataireNom: '',
  signataireFonction: 'Le Responsable',
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
});

/** `STRUCTURE_DEFAUT` recouvert des champs stockés (les champs stockés l'emportent). */
export function fusionnerStructure(stockee: unknown): Structure {
  const objet =
    typeof stockee === 'object' && stockee !== null && !Array.isArray(stockee) ? stockee : {};
  return {
    ...STRUCTURE_DEFAUT,
    niveaux: [...STRUCTURE_DEFAUT.niveaux],
    ...(objet as Partial<Structure>),
  };
}

/** Choix d'un pays : code, devise et mentions d'en-tête changent ensemble. */
export function choisirPays(structure: Structure, paysCode: string): Structure {
  return { ...structure, ...reglagesPays(paysParCode(paysCode)) };
}
