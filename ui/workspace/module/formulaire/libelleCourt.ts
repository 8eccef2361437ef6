// Libellé court d'un champ dans le formulaire : réécritures usuelles puis coupe à 22 caractères
// sur une fin de mot.

// Lettres dont l'accent est facultatif, apostrophe droite ou typographique.
const e = '[ée]';
const a = '[àa]';
const AP = "['’]";
const DEBUT_MOT = '(?<![\\p{L}\\p{N}])';
const FIN_MOT = '(?![\\p{L}\\p{N}])';

function motif(source: string): RegExp {
  return new RegExp(source, 'giu');
}

const REECRITURES: readonly [RegExp, string][] = [
  [motif(`\\s*\\([^)]*(?:FCFA|XAF|XOF|CDF|USD|EUR|F CFA)[^)]*\\)`), ''],
  [motif(`\\s*\\([^)]*\\)`), ''],
  [
    motif(
      `${DEBUT_MOT}Num${e}ro(?:\\s+d${AP}|\\s+de\\s+la${FIN_MOT}|\\s+du${FIN_MOT}|\\s+de${FIN_MOT}|${FIN_MOT})\\s*`,
    ),
    'N° ',
  ],
  [
    motif(
      `${DEBUT_MOT}Date\\s+d${AP}expiration(?:\\s+de\\s+l${AP}|\\s+de\\s+la${FIN_MOT}|\\s+du${FIN_MOT}|${FIN_MOT})\\s*`,
    ),
    'Fin ',
  ],
  [motif(`${DEBUT_MOT}Date\\s+de\\s+mise\\s+en${FIN_MOT}\\s*`), 'Date '],
  [motif(`${DEBUT_MOT}Date\\s+pr${e}vue\\s+de${FIN_MOT}\\s*`), 'Date '],
  [motif(`${DEBUT_MOT}Montant\\s+total${FIN_MOT}\\s*`), 'Total '],
  [motif(`${DEBUT_MOT}Montant\\s+restant\\s+${a}${FIN_MOT}\\s*`), 'Reste à '],
  [motif(`${DEBUT_MOT}Montant\\s+(?:du|de\\s+la|des)${FIN_MOT}\\s*`), ''],
  [motif(`${DEBUT_MOT}Quantit${e}\\s+totale${FIN_MOT}\\s*`), 'Qté '],
  [motif(`${DEBUT_MOT}Nombre\\s+(?:total\\s+)?de${FIN_MOT}\\s*`), 'Nb '],
  [
    motif(
      `${DEBUT_MOT}R${e}f${e}rence(?:\\s+du${FIN_MOT}|\\s+de\\s+la${FIN_MOT}|\\s+d${AP}|${FIN_MOT})\\s*`,
    ),
    'Réf. ',
  ],
  [motif(`${DEBUT_MOT}r${e}capitulative${FIN_MOT}`), ''],
  [motif(`${DEBUT_MOT}d${e}ductibles\\s+admises${FIN_MOT}`), 'déductibles'],
  [motif(`${DEBUT_MOT}r${e}elle\\s+du${FIN_MOT}`), ''],
  // Mots de remplissage ôtés quand un autre mot les suit : un libellé ne perd jamais son dernier
  // mot (« N° formulaire officiel » reste entier).
  [
    motif(
      `${DEBUT_MOT}(?:calcul${e}e?|actuellement|concern${e}e?s?|officielle?|constat${e}e?s?|enregistr${e}e?s?)${FIN_MOT}(?=\\s+\\S)`,
    ),
    '',
  ],
  [/\s{2,}/g, ' '],
];

const MOTS_FINAUX_VIDES = new Set([
  'de',
  'du',
  'des',
  'la',
  'le',
  'les',
  "d'",
  "l'",
  'd’',
  'l’',
  'et',
  'ou',
  'en',
  'à',
  'pour',
]);

// Signes qui ne veulent rien dire en fin de libellé coupé (« Date échéance / »).
const SIGNES_PENDANTS = new Set(['/', '&', '-', '–', '—', '+', '·']);

function oterSignesPendants(mots: string[]): void {
  while (mots.length > 1 && SIGNES_PENDANTS.has(mots[mots.length - 1]!)) mots.pop();
}

export function libelleCourt(libelle: string): string {
  let texte = libelle;
  for (const [recherche, remplacement] of REECRITURES)
    texte = texte.replace(recherche, remplacement);
  if (texte.length > 24) {
    const coupe = texte.search(/[,;:]/);
    if (coupe >= 0) texte = texte.slice(0, coupe);
  }
  texte = texte.trim();
  texte = texte.charAt(0).toUpperCase() + texte.slice(1);
  if (texte.length <= 22) return texte;
  const mots = texte.split(' ');
  const gardes: string[] = [];
  for (const mot of mots) {
    const candidat = [...gardes, mot].join(' ');
    if (candidat.length > 22 && gardes.join(' ').length >= 6) break;
    gardes.push(mot);
  }
  oterSignesPendants(gardes);
  if (gardes.join(' ').length >= 5 && gardes.length > 1) {
    const dernier = gardes[gardes.length - 1]!.toLowerCase();
    if (MOTS_FINAUX_VIDES.has(dernier)) gardes.pop();
  }
  oterSignesPendants(gardes);
  return gardes.join(' ');
}
