// Réglages d'affichage des formulaires (hauteur des champs, écart libellé), par appareil et par
// compte, avec une clé de base distincte en disposition téléphone.
import { ecrirePreferenceJson, lirePreferenceJson } from '../../core/plateforme/preferences';

export interface AffichageFormulaire {
  hauteurChampPx: number;
  espacementLibellePx: number;
}

interface EnregistrementAffichage extends AffichageFormulaire {
  personnaliseParUtilisateur: boolean;
  versionSchema: 2;
}

export const BORNES_HAUTEUR = { min: 40, max: 56 } as const;
export const BORNES_ECART = { min: 2, max: 16 } as const;

export const AFFICHAGE_DEFAUT_LARGE: AffichageFormulaire = {
  hauteurChampPx: 44,
  espacementLibellePx: 8,
};
export const AFFICHAGE_DEFAUT_TELEPHONE: AffichageFormulaire = {
  hauteurChampPx: 40,
  espacementLibellePx: 2,
};

export function cleBaseAffichage(telephone: boolean): string {
  return telephone ? 'tolvex-form-affichage-android' : 'tolvex-form-affichage';
}

function cleCompte(telephone: boolean, compteId: string): string {
  return `${cleBaseAffichage(telephone)}-${compteId}`;
}

export function affichageDefaut(telephone: boolean): AffichageFormulaire {
  return telephone ? { ...AFFICHAGE_DEFAUT_TELEPHONE } : { ...AFFICHAGE_DEFAUT_LARGE };
}

function borner(valeur: unknown, min: number, max: number, defaut: number): number {
  if (typeof valeur !== 'number' || !Number.isFinite(valeur)) return defaut;
  return Math.min(max, Math.max(min, Math.round(valeur)));
}

/** Valeurs ramenées dans leurs bornes ; une valeur non numérique prend le défaut de la disposition. */
export function bornerAffichage(
  valeurs: Partial<Record<keyof AffichageFormulaire, unknown>>,
  telephone: boolean,
): AffichageFormulaire {
  const defaut = affichageDefaut(telephone);
  return {
    hauteurChampPx: borner(
      valeurs.hauteurChampPx,
      BORNES_HAUTEUR.min,
      BORNES_HAUTEUR.max,
      defaut.hauteurChampPx,
    ),
    espacementLibellePx: borner(
      valeurs.espacementLibellePx,
      BORNES_ECART.min,
      BORNES_ECART.max,
      defaut.espacementLibellePx,
    ),
  };
}

export interface StockagePreferences {
  lire: (cle: string) => unknown;
  ecrire: (cle: string, valeur: unknown) => void;
}

const STOCKAGE_NAVIGATEUR: StockagePreferences = {
  lire: lirePreferenceJson,
  ecrire: ecrirePreferenceJson,
};

function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}

/**
 * Lecture pour un compte : sa clé, sinon la clé de base. En disposition téléphone, un
 * enregistrement non personnalisé resté aux valeurs larges (44/8) migre vers 40/2.
 */
export function lireAffichage(
  telephone: boolean,
  compteId?: string,
  stockage: StockagePreferences = STOCKAGE_NAVIGATEUR,
): AffichageFormulaire {
  const base = cleBaseAffichage(telephone);
  const propre = compteId ? stockage.lire(cleCompte(telephone, compteId)) : undefined;
  const stocke = estObjet(propre) ? propre : stockage.lire(base);
  if (!estObjet(stocke)) return affichageDefaut(telephone);
  if (
    telephone &&
    stocke.personnaliseParUtilisateur !== true &&
    stocke.hauteurChampPx === AFFICHAGE_DEFAUT_LARGE.hauteurChampPx &&
    stocke.espacementLibellePx === AFFICHAGE_DEFAUT_LARGE.espacementLibellePx
  ) {
    const migre: EnregistrementAffichage = {
      ...AFFICHAGE_DEFAUT_TELEPHONE,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    };
    stockage.ecrire(base, migre);
    if (compteId) stockage.ecrire(cleCompte(telephone, compteId), migre);
    return { ...AFFICHAGE_DEFAUT_TELEPHONE };
  }
  return bornerAffichage(stocke, telephone);
}

/**
 * Écriture : valeurs bornées, mémorisées sous la clé de base et celle du compte ;
 * `personnaliseParUtilisateur` garde la valeur déjà stockée (faux sinon). Rend les valeurs bornées.
 */
export function ecrireAffichage(
  valeurs: AffichageFormulaire,
  telephone: boolean,
  compteId?: string,
  stockage: StockagePreferences = STOCKAGE_NAVIGATEUR,
): AffichageFormulaire {
  const bornees = bornerAffichage(valeurs, telephone);
  const cles = [cleBaseAffichage(telephone), ...(compteId ? [cleCompte(telephone, compteId)] : [])];
  for (const cle of cles) {
    const ancien = stockage.lire(cle);
    const personnalise = estObjet(ancien) && ancien.personnaliseParUtilisateur === true;
    stockage.ecrire(cle, {
      ...bornees,
      personnaliseParUtilisateur: personnalise,
      versionSchema: 2,
    });
  }
  return bornees;
}

/** Variables CSS lues par les styles des formulaires. */
export function poserVariablesAffichage(valeurs: AffichageFormulaire): void {
  const racine = document.documentElement.style;
  racine.setProperty('--tolvex-field-height', `${valeurs.hauteurChampPx}px`);
  racine.setProperty('--tolvex-label-gap', `${valeurs.espacementLibellePx}px`);
}
