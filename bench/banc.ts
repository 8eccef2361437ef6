// Outils des pages de banc d'essai : chaque page publie ses mesures dans window.__resultatBanc,
// que bench/run.mjs attend puis imprime.

export interface Mesure {
  libelle: string;
  valeur: number;
  unite: string;
  /** Référence nue du même chemin, mesurée dans le même passage et dans la même unité : le
   * lanceur imprime les deux côte à côte avec leur rapport. */
  reference?: { libelle: string; valeur: number };
  /** Objectif : plafond de la valeur, plafond ou plancher du rapport à la référence. */
  objectif?: { max?: number; rapportMax?: number; rapportMin?: number };
}

export interface ResultatBanc {
  titre: string;
  mesures: Mesure[];
  erreur?: string;
}

declare global {
  interface Window {
    __resultatBanc?: ResultatBanc;
  }
}

/** Médiane d'une série de durées. */
export function mediane(valeurs: readonly number[]): number {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 === 1 ? triees[milieu]! : (triees[milieu - 1]! + triees[milieu]!) / 2;
}

/** Durée en millisecondes de chacune de n exécutions successives. */
export async function chronometrer(
  n: number,
  action: (i: number) => Promise<unknown>,
): Promise<number[]> {
  const durees: number[] = [];
  for (let i = 0; i < n; i += 1) {
    const debut = performance.now();
    await action(i);
    durees.push(performance.now() - debut);
  }
  return durees;
}

/** Durées de deux chemins mesurés en alternance (a, b, a, b…), pour que la charge de la machine
 * pèse autant sur l'un que sur l'autre. */
export async function chronometrerEnAlternance(
  n: number,
  a: (i: number) => Promise<unknown>,
  b: (i: number) => Promise<unknown>,
): Promise<[number[], number[]]> {
  const da: number[] = [];
  const db: number[] = [];
  for (let i = 0; i < n; i += 1) {
    da.push(...(await chronometrer(1, () => a(i))));
    db.push(...(await chronometrer(1, () => b(i))));
  }
  return [da, db];
}

/** Lance le banc et publie ses mesures (ou son erreur) pour le lanceur. */
export function publierBanc(titre: string, banc: () => Promise<Mesure[]>): void {
  banc().then(
    (mesures) => {
      window.__resultatBanc = { titre, mesures };
    },
    (erreur: unknown) => {
      window.__resultatBanc = { titre, mesures: [], erreur: String(erreur) };
    },
  );
}
