// Paramètres de l'organisation : nom, pays et devise, en-tête et signataire des documents A4,
// logo, signature et cachet. Tout champ absent d'un enregistrement lu prend sa valeur par défaut.
import { PAYS, paysParCode, prefixeWhatsapp, reglagesPays } from './pays';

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

/** Préfixe proposé aux numéros WhatsApp des nouveaux collaborateurs : celui du pays de l'organisation. */
export function prefixeWhatsappStructure(structure: Structure): string {
  return prefixeWhatsapp(paysParCode(structure.paysCode));
}

const MENTIONS_GENEREES = new Set(PAYS.map((p) => reglagesPays(p).mentionsDroite));

/**
 * Choix d'un pays : code et devise changent ensemble ; les mentions d'en-tête ne suivent que si
 * elles sont vides ou encore le texte produit pour un pays. Un texte écrit à la main reste.
 */
export function choisirPays(structure: Structure, paysCode: string): Structure {
  const reglages = reglagesPays(paysParCode(paysCode));
  const generees =
    structure.mentionsDroite.trim() === '' || MENTIONS_GENEREES.has(structure.mentionsDroite);
  return {
    ...structure,
    ...reglages,
    mentionsDroite: generees ? reglages.mentionsDroite : structure.mentionsDroite,
  };
}

export const MESSAGE_ENTREPRISE_OBLIGATOIRE =
  'Le nom de votre entreprise est obligatoire (champ « Entreprise * »).';

/** Défaut qui empêche d'enregistrer ces paramètres : un nom d'entreprise vide. */
export function erreurStructure(structure: Structure): string | undefined {
  return structure.nomOrganisme.trim() === '' ? MESSAGE_ENTREPRISE_OBLIGATOIRE : undefined;
}
