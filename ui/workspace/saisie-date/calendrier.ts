// Grille du panneau calendrier : semaines commençant le lundi, années bornées de 1920 à 2050.
import { dateDuJour, validerDateFr } from '../../core/dates';

export const MOIS = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
] as const;
export const INITIALES_JOURS = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;
export const ANNEE_MIN = 1920;
export const ANNEE_MAX = 2050;

export interface PositionCalendrier {
  annee: number;
  /** 0 à 11. */
  mois: number;
}

/** Cases du mois : `null` pour chaque jour de semaine entre lundi et le premier du mois, puis 1…n. */
export function casesDuMois({ annee, mois }: PositionCalendrier): (number | null)[] {
  const premier = new Date(Date.UTC(annee, mois, 1)).getUTCDay(); // 0 = dimanche
  const vides = (premier + 6) % 7;
  const jours = new Date(Date.UTC(annee, mois + 1, 0)).getUTCDate();
  return [...Array<null>(vides).fill(null), ...Array.from({ length: jours }, (_, i) => i + 1)];
}

export function bornerAnnee(annee: number): number {
  return Math.min(ANNEE_MAX, Math.max(ANNEE_MIN, annee));
}

/** Mois montré à l'ouverture : celui de la valeur quand elle est valide, sinon le mois courant. */
export function positionOuverture(
  valeur: string,
  aujourdHui: Date = new Date(),
): PositionCalendrier {
  const controle = validerDateFr(valeur);
  if (controle.valide && controle.iso) {
    const [aaaa, mm] = controle.iso.split('-');
    return { annee: bornerAnnee(Number(aaaa)), mois: Number(mm) - 1 };
  }
  return { annee: bornerAnnee(aujourdHui.getFullYear()), mois: aujourdHui.getMonth() };
}

/** Jour de la valeur quand le panneau montre son mois, sinon rien. */
export function jourSurligne(valeur: string, position: PositionCalendrier): number | undefined {
  const controle = validerDateFr(valeur);
  if (!controle.valide || !controle.iso) return undefined;
  const [aaaa, mm, jj] = controle.iso.split('-').map(Number);
  return aaaa === position.annee && mm === position.mois + 1 ? jj : undefined;
}

export function texteDate(annee: number, mois: number, jour: number): string {
  return dateDuJour(new Date(annee, mois, jour));
}
