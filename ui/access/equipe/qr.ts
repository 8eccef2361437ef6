// Code QR des liens d'invitation, dessiné ici sans réseau : mode octet, niveau de correction L,
// versions 1 à 8, masque 0 seul. Rendu en image SVG dans une adresse data.

interface Version {
  taille: number;
  donnees: number;
  correction: number;
  blocs: number;
  alignements: readonly number[];
}

const VERSIONS: readonly Version[] = [
  { taille: 21, donnees: 19, correction: 7, blocs: 1, alignements: [] },
  { taille: 25, donnees: 34, correction: 10, blocs: 1, alignements: [6, 18] },
  { taille: 29, donnees: 55, correction: 15, blocs: 1, alignements: [6, 22] },
  { taille: 33, donnees: 80, correction: 20, blocs: 1, alignements: [6, 26] },
  { taille: 37, donnees: 108, correction: 26, blocs: 1, alignements: [6, 30] },
  { taille: 41, donnees: 136, correction: 18, blocs: 2, alignements: [6, 34] },
  { taille: 45, donnees: 156, correction: 20, blocs: 2, alignements: [6, 22, 38] },
  { taille: 49, donnees: 194, correction: 24, blocs: 2, alignements: [6, 24, 42] },
];

// Niveau L et masque 0, déjà masqués par le motif de la norme.
const FORMAT = 30660;
const INFO_VERSION: Readonly<Record<number, number>> = { 7: 31892, 8: 34236 };

// GF(256) sur le polynôme 285, α = 2.
const EXP = new Uint8Array(512);
const LOG = new Uint8Array(256);
{
  let x = 1;
  for (let i = 0; i < 255; i += 1) {
    EXP[i] = x;
    LOG[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= 285;
  }
  for (let i = 255; i < 512; i += 1) EXP[i] = EXP[i - 255]!;
}

function multiplier(a: number, b: number): number {
  return a === 0 || b === 0 ? 0 : EXP[LOG[a]! + LOG[b]!]!;
}

/** Générateur de degré n de racines α⁰ … α^(n−1), coefficients du plus haut degré au plus bas. */
function generateur(n: number): number[] {
  let poly = [1];
  for (let i = 0; i < n; i += 1) {
    const suivant = new Array<number>(poly.length + 1).fill(0);
    for (let j = 0; j < poly.length; j += 1) {
      suivant[j]! ^= poly[j]!;
      suivant[j + 1]! ^= multiplier(poly[j]!, EXP[i]!);
    }
    poly = suivant;
  }
  return poly;
}

function correction(bloc: readonly number[], n: number): number[] {
  const gen = generateur(n);
  const reste = new Array<number>(n).fill(0);
  for (const octet of bloc) {
    const facteur = octet ^ reste.shift()!;
    reste.push(0);
    for (let i = 0; i < n; i += 1) reste[i]! ^= multiplier(gen[i + 1]!, facteur);
  }
  return reste;
}

/** Version retenue et octets encodés (coupés à la capacité de la version 8). */
export function choisirVersion(texte: string): { version: number; octets: Uint8Array } {
  const octets = new TextEncoder().encode(texte);
  const index = VERSIONS.findIndex((v) => v.donnees >= octets.length + 2);
  const v = index === -1 ? VERSIONS.length - 1 : index;
  return { version: v + 1, octets: octets.subarray(0, VERSIONS[v]!.donnees - 2) };
}

function motsDeCode(octets: Uint8Array, v: Version): number[] {
  const bits: number[] = [];
  const pousser = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i -= 1) bits.push((valeur >>> i) & 1);
  };
  pousser(0b0100, 4);
  pousser(octets.length, 8);
  for (const o of octets) pousser(o, 8);
  const capacite = v.donnees * 8;
  for (let i = 0; i < 4 && bits.length < capacite; i += 1) bits.push(0);
  while (bits.length % 8 !== 0) bits.push(0);
  const donnees: number[] = [];
  for (let i = 0; i < bits.length; i += 8)
    donnees.push(bits.slice(i, i + 8).reduce((acc, b) => (acc << 1) | b, 0));
  for (let bourrage = 236; donnees.length < v.donnees; bourrage ^= 236 ^ 17) donnees.push(bourrage);

  const parBloc = v.donnees / v.blocs;
  const blocs = Array.from({ length: v.blocs }, (_, b) =>
    donnees.slice(b * parBloc, (b + 1) * parBloc),
  );
  const corrections = blocs.map((bloc) => correction(bloc, v.correction));
  const sortie: number[] = [];
  for (let i = 0; i < parBloc; i += 1) for (const bloc of blocs) sortie.push(bloc[i]!);
  for (let i = 0; i < v.correction; i += 1) for (const c of corrections) sortie.push(c[i]!);
  return sortie;
}

/** Matrice des modules (true = sombre), lignes puis colonnes. */
export function matriceQr(texte: string): boolean[][] {
  const { version, octets } = choisirVersion(texte);
  const v = VERSIONS[version - 1]!;
  const n = v.taille;
  const sombre = Array.from({ length: n }, () => new Array<boolean>(n).fill(false));
  const fonction = Array.from({ length: n }, () => new Array<boolean>(n).fill(false));
  const poser = (ligne: number, colonne: number, valeur: boolean) => {
    if (ligne < 0 || colonne < 0 || ligne >= n || colonne >= n) return;
    sombre[ligne]![colonne] = valeur;
    fonction[ligne]![colonne] = true;
  };

  // Motifs de repérage et leurs séparateurs clairs.
  for (const [l0, c0] of [
    [0, 0],
    [0, n - 7],
    [n - 7, 0],
  ] as const) {
    for (let dl = -1; dl <= 7; dl += 1)
      for (let dc = -1; dc <= 7; dc += 1) {
        const dedans = dl >= 0 && dl <= 6 && dc >= 0 && dc <= 6;
        const anneau = dl === 0 || dl === 6 || dc === 0 || dc === 6;
        const coeur = dl >= 2 && dl <= 4 && dc >= 2 && dc <= 4;
        poser(l0 + dl, c0 + dc, dedans && (anneau || coeur));
      }
  }
  // Lignes de synchronisation.
  for (let i = 8; i < n - 8; i += 1) {
    poser(6, i, i % 2 === 0);
    poser(i, 6, i % 2 === 0);
  }
  // Motifs d'alignement, sauf sur les trois coins des motifs de repérage.
  const a = v.alignements;
  for (const l of a)
    for (const c of a) {
      const premier = a[0];
      const dernier = a[a.length - 1];
      const coin = (x: number, y: number) => l === x && c === y;
      if (coin(premier, premier) || coin(premier, dernier) || coin(dernier, premier)) continue;
      for (let dl = -2; dl <= 2; dl += 1)
        for (let dc = -2; dc <= 2; dc += 1)
          poser(l + dl, c + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
    }
  // Zones de format réservées (remplies plus bas) et module sombre.
  for (let i = 0; i < 9; i += 1) {
    if (i === 6) continue; // croisement avec les lignes de synchronisation
    poser(8, i, false);
    poser(i, 8, false);
  }
  for (let i = 0; i < 8; i += 1) {
    poser(8, n - 1 - i, false);
    poser(n - 1 - i, 8, false);
  }
  poser(n - 8, 8, true);
  const infoVersion = INFO_VERSION[version];
  if (infoVersion !== undefined)
    for (let i = 0; i < 18; i += 1) {
      const bit = ((infoVersion >>> i) & 1) === 1;
      poser(Math.floor(i / 3), n - 11 + (i % 3), bit);
      poser(n - 11 + (i % 3), Math.floor(i / 3), bit);
    }

  // Zig-zag de droite à gauche, la colonne 6 sautée, puis masque 0.
  const mots = motsDeCode(octets, v);
  let k = 0;
  for (let droite = n - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let pas = 0; pas < n; pas += 1) {
      const ligne = montant ? n - 1 - pas : pas;
      for (let j = 0; j < 2; j += 1) {
        const colonne = droite - j;
        if (fonction[ligne]![colonne]) continue;
        const bit = k < mots.length * 8 ? ((mots[k >>> 3]! >>> (7 - (k & 7))) & 1) === 1 : false;
        k += 1;
        sombre[ligne]![colonne] = bit !== ((ligne + colonne) % 2 === 0);
      }
    }
  }

  // Information de format, bit de poids faible d'abord, en deux copies.
  const f = (i: number) => ((FORMAT >>> i) & 1) === 1;
  for (let i = 0; i <= 5; i += 1) sombre[i]![8] = f(i);
  sombre[7]![8] = f(6);
  sombre[8]![8] = f(7);
  sombre[8]![7] = f(8);
  for (let i = 9; i < 15; i += 1) sombre[8]![14 - i] = f(i);
  for (let i = 0; i < 8; i += 1) sombre[8]![n - 1 - i] = f(i);
  for (let i = 8; i < 15; i += 1) sombre[n - 15 + i]![8] = f(i);
  return sombre;
}

/** Image SVG du code QR de ce texte, en adresse data, large de `largeur` pixels. */
export function codeQr(texte: string, largeur = 220): string {
  const matrice = matriceQr(texte);
  const cote = matrice.length + 8;
  let chemin = '';
  matrice.forEach((ligne, y) => {
    ligne.forEach((estSombre, x) => {
      if (estSombre) chemin += `M${x + 4},${y + 4}h1v1h-1z`;
    });
  });
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${largeur}" height="${largeur}" viewBox="0 0 ${cote} ${cote}">` +
    `<rect width="100%" height="100%" fill="#FFFFFF"/><path fill="#111318" d="${chemin}"/></svg>`;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
