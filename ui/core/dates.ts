// Dates saisies : stockées et affichées en JJ/MM/AAAA ; la forme ISO AAAA-MM-JJ ne sert qu'au
// sélecteur natif et au tri.

/** Résultat d'un contrôle de date ; `iso` n'est fourni que pour une date complète valide. */
export type ControleDate = { valide: true; iso?: string } | { valide: false; erreur: string };

export const MESSAGE_DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';
const MESSAGE_FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const MESSAGE_JOUR = 'Le jour doit être compris entre 01 et 31.';
const MESSAGE_MOIS = 'Le mois doit être compris entre 01 et 12.';
const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";

const MOTIF_DATE_FR = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const MOTIF_DEBUT_ISO = /^(\d{4})-(\d{2})-(\d{2})/;

/** Contrôle complet d'une date JJ/MM/AAAA (au départ du champ, avant l'enregistrement). */
export function validerDateFr(texte: string): ControleDate {
  const propre = texte.trim();
  const morceaux = MOTIF_DATE_FR.exec(propre);
  if (!morceaux) return { valide: false, erreur: MESSAGE_FORMAT };
  const [, jj, mm, aaaa] = morceaux;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  if (annee < 1900 || annee > 2100) return { valide: false, erreur: MESSAGE_ANNEE };
  // Le calendrier UTC corrige silencieusement 31/04 en 01/05 : on compare ce qui revient.
  const calendrier = new Date(Date.UTC(annee, mois - 1, jour));
  if (
    calendrier.getUTCFullYear() !== annee ||
    calendrier.getUTCMonth() !== mois - 1 ||
    calendrier.getUTCDate() !== jour
  ) {
    return { valide: false, erreur: `La date ${propre} n'existe pas dans le calendrier.` };
  }
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/** Contrôle pendant la frappe : signale tôt un jour ou un mois impossible, tolère l'incomplet. */
export function validerSaisieDate(texte: string, obligatoire: boolean): ControleDate {
  const propre = texte.trim();
  if (propre === '')
    return obligatoire ? { valide: false, erreur: MESSAGE_DATE_OBLIGATOIRE } : { valide: true };
  // ISO en cours de frappe : l'année n'est pas un jour ni un mois.
  if (isoEnCours(propre) !== undefined) return { valide: true };
  const chiffres = propre.replace(/\D/g, '');
  if (chiffres.length >= 2) {
    // Un jour 00 passe ici : le contrôle complet, au départ du champ, le dit inexistant.
    const jour = Number(chiffres.slice(0, 2));
    if (jour > 31) return { valide: false, erreur: MESSAGE_JOUR };
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return { valide: false, erreur: MESSAGE_MOIS };
  }
  return propre.length === 10 ? validerDateFr(propre) : { valide: true };
}

// Date ISO tapée touche à touche : quatre chiffres d'année puis « - » (« 20/26- » est « 2026- »
// déjà masqué), suivis de mois et jour incomplets.
const MOTIF_ISO_EN_COURS = /^(\d{4})-(\d{0,2})(-\d{0,2})?$/;

/** Forme ISO en cours de frappe, ou undefined quand le texte n'en est pas une. */
function isoEnCours(propre: string): string | undefined {
  const tiret = propre.indexOf('-');
  if (tiret < 0) return undefined;
  const annee = propre.slice(0, tiret).replace(/\D/g, '');
  const partiel = `${annee}${propre.slice(tiret)}`;
  return MOTIF_ISO_EN_COURS.test(partiel) ? partiel : undefined;
}

/**
 * Masque appliqué à chaque frappe : le « / » est inséré par le masque, jamais tapé. Une date ISO,
 * collée ou tapée touche à touche (« 2026-12-20 »), est reconnue et convertie une fois complète.
 */
export function masquerSaisieDate(texte: string): string {
  const propre = texte.trim();
  if (MOTIF_DEBUT_ISO.test(propre)) return isoVersDateFr(propre);
  const iso = isoEnCours(propre);
  if (iso !== undefined) return iso;
  const chiffres = propre.replace(/\D/g, '').slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

/** AAAA-MM-JJ (éventuellement suivi d'une heure) vers JJ/MM/AAAA ; tout autre texte inchangé. */
export function isoVersDateFr(texte: string): string {
  const morceaux = MOTIF_DEBUT_ISO.exec(texte);
  if (!morceaux) return texte;
  const [, aaaa, mm, jj] = morceaux;
  return `${jj}/${mm}/${aaaa}`;
}

const MOTIF_DATE_TABLEUR = /^(\d{1,2})\/(\d{1,2})\/(\d{2}|\d{4})$/;

/**
 * Date d'une cellule importée vers JJ/MM/AAAA : jour et mois d'un chiffre complétés, année à deux
 * chiffres lue 20AA (un tableur en français écrit « 28/02/27 »), ISO convertie ; tout autre texte
 * rendu rogné, pour que le contrôle complet dise ce qui ne va pas.
 */
export function dateImportee(texte: string): string {
  const propre = texte.trim();
  if (MOTIF_DEBUT_ISO.test(propre)) return isoVersDateFr(propre);
  const morceaux = MOTIF_DATE_TABLEUR.exec(propre);
  if (!morceaux) return propre;
  const [, jj, mm, annee] = morceaux;
  return `${jj!.padStart(2, '0')}/${mm!.padStart(2, '0')}/${annee!.length === 2 ? `20${annee}` : annee}`;
}

/** Date du jour en heure locale, JJ/MM/AAAA. */
export function dateDuJour(instant: Date = new Date()): string {
  const jj = String(instant.getDate()).padStart(2, '0');
  const mm = String(instant.getMonth() + 1).padStart(2, '0');
  return `${jj}/${mm}/${String(instant.getFullYear()).padStart(4, '0')}`;
}

/** Segment (jour, mois ou année) à sélectionner sous le curseur d'un texte JJ/MM/AAAA. */
export function segmentSaisieDate(position: number): { debut: number; fin: number } {
  if (position <= 2) return { debut: 0, fin: 2 };
  if (position <= 5) return { debut: 3, fin: 5 };
  return { debut: 6, fin: 10 };
}
