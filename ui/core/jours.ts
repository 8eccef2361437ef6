// Dates JJ/MM/AAAA comptées en jours depuis le 01/01/1970 (UTC) : les règles de suivi comparent et
// décalent des dates par milliers, sans objet Date ni expression régulière par fiche.

const ZERO = 48;
const MS_JOUR = 86_400_000;

function chiffre(texte: string, i: number): number {
  const c = texte.charCodeAt(i) - ZERO;
  return c >= 0 && c <= 9 ? c : -1;
}

function deuxChiffres(texte: string, i: number): number {
  const a = chiffre(texte, i);
  const b = chiffre(texte, i + 1);
  return a < 0 || b < 0 ? -1 : a * 10 + b;
}

function joursDansMois(annee: number, mois: number): number {
  if (mois === 2) return annee % 4 === 0 && (annee % 100 !== 0 || annee % 400 === 0) ? 29 : 28;
  return mois === 4 || mois === 6 || mois === 9 || mois === 11 ? 30 : 31;
}

/** Numéro de jour d'une date JJ/MM/AAAA existante ; undefined pour toute autre valeur. */
export function jourDepuisDateFr(valeur: unknown): number | undefined {
  if (typeof valeur !== 'string') return undefined;
  const texte = valeur.length === 10 ? valeur : valeur.trim();
  if (texte.length !== 10 || texte.charCodeAt(2) !== 47 || texte.charCodeAt(5) !== 47)
    return undefined;
  const jour = deuxChiffres(texte, 0);
  const mois = deuxChiffres(texte, 3);
  const haut = deuxChiffres(texte, 6);
  const bas = deuxChiffres(texte, 8);
  if (jour < 1 || mois < 1 || mois > 12 || haut < 0 || bas < 0) return undefined;
  const annee = haut * 100 + bas;
  if (annee < 1900 || annee > 2100 || jour > joursDansMois(annee, mois)) return undefined;
  return joursDepuisEpoque(annee, mois, jour);
}

/** Jours civils depuis le 01/01/1970, en arithmétique entière (des milliers de fiches par passage). */
function joursDepuisEpoque(annee: number, mois: number, jour: number): number {
  const a = mois <= 2 ? annee - 1 : annee;
  const ere = Math.floor(a / 400);
  const anneeEre = a - ere * 400;
  const jourAnnee = Math.floor((153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5) + jour - 1;
  const jourEre =
    anneeEre * 365 + Math.floor(anneeEre / 4) - Math.floor(anneeEre / 100) + jourAnnee;
  return ere * 146097 + jourEre - 719468;
}

/** Date JJ/MM/AAAA d'un numéro de jour. */
export function dateFrDepuisJour(jour: number): string {
  const d = new Date(jour * MS_JOUR);
  const jj = String(d.getUTCDate()).padStart(2, '0');
  const mm = String(d.getUTCMonth() + 1).padStart(2, '0');
  return `${jj}/${mm}/${d.getUTCFullYear()}`;
}

/** Année, mois (1 à 12) et jour d'un numéro de jour, en arithmétique entière. */
function civilDepuisJours(n: number): [number, number, number] {
  const z = n + 719468;
  const ere = Math.floor(z / 146097);
  const jourEre = z - ere * 146097;
  const anneeEre = Math.floor(
    (jourEre -
      Math.floor(jourEre / 1460) +
      Math.floor(jourEre / 36524) -
      Math.floor(jourEre / 146096)) /
      365,
  );
  const jourAnnee =
    jourEre - (365 * anneeEre + Math.floor(anneeEre / 4) - Math.floor(anneeEre / 100));
  const mp = Math.floor((5 * jourAnnee + 2) / 153);
  const jour = jourAnnee - Math.floor((153 * mp + 2) / 5) + 1;
  const mois = mp < 10 ? mp + 3 : mp - 9;
  return [anneeEre + ere * 400 + (mois <= 2 ? 1 : 0), mois, jour];
}

/** Le même quantième, n mois plus tard, ramené au dernier jour d'un mois plus court (31/08 + 6 → 28/02). */
export function ajouterMois(jour: number, n: number): number {
  const [annee, mois, quantieme] = civilDepuisJours(jour);
  const total = mois - 1 + n;
  const anneeCible = annee + Math.floor(total / 12);
  const moisCible = (((total % 12) + 12) % 12) + 1;
  return joursDepuisEpoque(
    anneeCible,
    moisCible,
    Math.min(quantieme, joursDansMois(anneeCible, moisCible)),
  );
}
