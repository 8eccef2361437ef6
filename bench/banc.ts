// Outils des pages de banc d'essai : chaque page publie ses mesures dans window.__resultatBanc,
// que bench/run.mjs attend puis imprime.

export interface Mesure {
  libelle: string;
  valeur: number;
  unite: string;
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

/** Champs saisis d'une demande de visa type, numérotée. */
export function ficheType(i: number) {
  return {
    code_dossier: `DOS-2026-${String(i).padStart(5, '0')}`,
    destination_consulat: 'France / Espace Schengen — TLScontact Brazzaville',
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: `FRA1BRA${i}`,
    date_depart: '18/02/2027',
    duree_jours: 21,
    montant_attendu: 85000,
    montant_verse: i % 85000,
    statut: 'Constitution dossier',
    observations:
      'Vérifier la stricte concordance des dates entre vol, hôtel et assurance 30 000 €.',
  };
}
