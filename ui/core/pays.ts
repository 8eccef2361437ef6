// Pays proposés à l'organisation : indicatif téléphonique et devise affichée après les montants.
export interface Pays {
  nom: string;
  code: string;
  indicatif: string;
  /** Code ISO 4217. */
  devise: string;
  /** Texte écrit après les montants. */
  deviseAffichee: string;
}

/** Table des pays, dans l'ordre des sélecteurs. */
export const PAYS: readonly Pays[] = [
  { nom: 'Cameroun', code: 'CM', indicatif: '+237', devise: 'XAF', deviseAffichee: 'FCFA' },
  {
    nom: 'République centrafricaine',
    code: 'CF',
    indicatif: '+236',
    devise: 'XAF',
    deviseAffichee: 'FCFA',
  },
  {
    nom: 'République du Congo',
    code: 'CG',
    indicatif: '+242',
    devise: 'XAF',
    deviseAffichee: 'FCFA',
  },
  { nom: 'Gabon', code: 'GA', indicatif: '+241', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Tchad', code: 'TD', indicatif: '+235', devise: 'XAF', deviseAffichee: 'FCFA' },
  { nom: 'Bénin', code: 'BJ', indicatif: '+229', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Burkina Faso', code: 'BF', indicatif: '+226', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: "Côte d'Ivoire", code: 'CI', indicatif: '+225', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Mali', code: 'ML', indicatif: '+223', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Niger', code: 'NE', indicatif: '+227', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Sénégal', code: 'SN', indicatif: '+221', devise: 'XOF', deviseAffichee: 'FCFA' },
  { nom: 'Togo', code: 'TG', indicatif: '+228', devise: 'XOF', deviseAffichee: 'FCFA' },
  {
    nom: 'République démocratique du Congo',
    code: 'CD',
    indicatif: '+243',
    devise: 'CDF',
    deviseAffichee: 'CDF',
  },
];

const PAYS_DEFAUT_CODE = 'CG';

/** Pays de ce code, ou République du Congo quand aucun ne correspond. */
export function paysParCode(code: string): Pays {
  return PAYS.find((p) => p.code === code) ?? PAYS.find((p) => p.code === PAYS_DEFAUT_CODE)!;
}

/** Libellé d'un pays dans un sélecteur : « Gabon (+241 — FCFA) ». */
export function libellePays(pays: Pays): string {
  return `${pays.nom} (${pays.indicatif} — ${pays.deviseAffichee})`;
}

/** Champs des paramètres de l'organisation fixés par le choix d'un pays. */
export function reglagesPays(pays: Pays): {
  paysCode: string;
  devise: string;
  mentionsDroite: string;
} {
  return {
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`,
  };
}

/** Préfixe proposé pour les numéros WhatsApp des nouveaux collaborateurs : l'indicatif et un espace. */
export function prefixeWhatsapp(pays: Pays): string {
  return `${pays.indicatif} `;
}
