// Mise en page du formulaire : lignes pondérées sur grand écran (avec passe de fusion et
// pourcentages entiers), paires de demi-colonnes sur téléphone.

export interface ElementPondere {
  cle: string;
  poids: number;
}

export interface CaseDisposee {
  cle: string;
  pourcentage: number;
}

const POIDS_PLEINE_LARGEUR = 100;
const CHAMPS_PAR_LIGNE = 4;
const POIDS_MAX_ISOLE_FUSIONNABLE = 30;
const POIDS_MAX_FUSION = 115;
const PART_MIN = 10;
const PASSES_MAX_REDUCTION = 4;

const sommePoids = (ligne: readonly ElementPondere[]) => ligne.reduce((s, el) => s + el.poids, 0);

/** Lignes de champs avant les pourcentages : remplissage glouton puis passe de fusion. */
export function lignesFormulaire(elements: readonly ElementPondere[]): ElementPondere[][] {
  const lignes: ElementPondere[][] = [];
  let courante: ElementPondere[] = [];
  for (const element of elements) {
    if (element.poids === POIDS_PLEINE_LARGEUR) {
      if (courante.length > 0) lignes.push(courante);
      lignes.push([element]);
      courante = [];
      continue;
    }
    if (
      courante.length > 0 &&
      (sommePoids(courante) + element.poids > 100 || courante.length >= CHAMPS_PAR_LIGNE)
    ) {
      lignes.push(courante);
      courante = [];
    }
    courante.push(element);
  }
  if (courante.length > 0) lignes.push(courante);

  // Fusion : un champ resté seul remonte dans la ligne précédente, ou en reçoit le dernier champ.
  let i = 1;
  while (i < lignes.length) {
    const ligne = lignes[i]!;
    const precedente = lignes[i - 1]!;
    const seul = ligne[0];
    if (
      ligne.length === 1 &&
      seul !== undefined &&
      seul.poids <= POIDS_MAX_ISOLE_FUSIONNABLE &&
      precedente.length >= 1 &&
      precedente[0]!.poids !== POIDS_PLEINE_LARGEUR
    ) {
      if (
        precedente.length < CHAMPS_PAR_LIGNE &&
        sommePoids(precedente) + seul.poids <= POIDS_MAX_FUSION
      ) {
        precedente.push(seul);
        lignes.splice(i, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop()!);
    }
    i += 1;
  }
  return lignes;
}

/** Parts entières (somme 100) d'une ligne à partir des poids de ses champs. */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  const n = poids.length;
  if (n === 0) return [];
  if (n === 1) return [100];
  const somme = poids.reduce((s, p) => s + p, 0);
  if (somme === 0) {
    const part = Math.floor(100 / n);
    return poids.map((_, i) => (i === 0 ? part + (100 - part * n) : part));
  }
  if (somme === 100) return poids.slice();
  const exactes = poids.map((p) => (p * 100) / somme);
  const parts = exactes.map((x) => Math.max(PART_MIN, Math.floor(x)));
  let total = parts.reduce((s, p) => s + p, 0);
  if (total < 100) {
    const ordre = poids
      .map((p, i) => ({ i, fraction: exactes[i]! - Math.floor(exactes[i]!), p }))
      .sort((x, y) => y.fraction - x.fraction || y.p - x.p || x.i - y.i)
      .map((x) => x.i);
    for (let k = 0; total < 100; k += 1, total += 1) parts[ordre[k % n]!]! += 1;
  } else if (total > 100) {
    const ordre = parts
      .map((p, i) => ({ i, p }))
      .sort((x, y) => y.p - x.p || x.i - y.i)
      .map((x) => x.i);
    for (let passe = 0; passe < PASSES_MAX_REDUCTION && total > 100; passe += 1) {
      for (const i of ordre) {
        if (total <= 100) break;
        if (parts[i]! > PART_MIN) {
          parts[i]! -= 1;
          total -= 1;
        }
      }
    }
  }
  return parts;
}

/** Disposition complète sur grand écran : lignes de cases avec leur pourcentage de largeur. */
export function dispositionLarge(elements: readonly ElementPondere[]): CaseDisposee[][] {
  return lignesFormulaire(elements).map((ligne) => {
    const parts = pourcentagesLigne(ligne.map((el) => el.poids));
    return ligne.map((el, i) => ({ cle: el.cle, pourcentage: parts[i]! }));
  });
}

/** Disposition téléphone : deux champs compatibles consécutifs partagent une ligne. */
export function dispositionTelephone(
  elements: readonly { cle: string; compatibleDemiColonne: boolean }[],
): CaseDisposee[][] {
  const lignes: CaseDisposee[][] = [];
  let enAttente: string | undefined;
  for (const element of elements) {
    if (element.compatibleDemiColonne) {
      if (enAttente !== undefined) {
        lignes.push([
          { cle: enAttente, pourcentage: 50 },
          { cle: element.cle, pourcentage: 50 },
        ]);
        enAttente = undefined;
      } else enAttente = element.cle;
      continue;
    }
    if (enAttente !== undefined) lignes.push([{ cle: enAttente, pourcentage: 100 }]);
    enAttente = undefined;
    lignes.push([{ cle: element.cle, pourcentage: 100 }]);
  }
  if (enAttente !== undefined) lignes.push([{ cle: enAttente, pourcentage: 100 }]);
  return lignes;
}
