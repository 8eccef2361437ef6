// Rendu PDF d'un document A4 : bande, en-tête à trois colonnes, double filet, titre, tableau à
// en-tête répété et lignes jamais coupées, en-tête compact sur les pages suivantes, bloc de
// signature d'un seul tenant, pied « Page x sur y ».
import { jsPDF } from 'jspdf';
import { autoTable, type CellHookData } from 'jspdf-autotable';
import { margeHorizontalePdf, type ReglageCellule } from '../disposition';
import type { DonneesDocument } from '../donnees';
import { fonctionSignataire, imagesDocument, lieuEtDate, nomSignataire } from '../images';
import { formatA4, GEOMETRIES } from '../orientation';
import {
  BLEU,
  couper,
  ecrireLignes,
  imageCentree,
  imagePdf,
  OR,
  rectangle,
  type StyleTexte,
  tailleAjustee,
  trait,
} from './dessin';
import { brancherEcritures, marquerEmojis } from './ecritures';
import { FAMILLE, installerPolices, octetsPdf } from './polices';

const MARGE_BAS = 42;
/** Une ligne de fiche vierge laisse au moins la place d'une écriture au stylo (environ 1 cm). */
const HAUTEUR_LIGNE_VIERGE_MIN = 28;
const GRILLE = '#94A3B8';
const CADRE = '#64748B';
// Couleurs des cellules en composantes : l'écrivain les applique à chaque cellule dessinée.
const ZEBRE: [number, number, number] = [248, 250, 252];
const TEXTE: [number, number, number] = [17, 19, 24];
const FOND_ENTETE: [number, number, number] = [29, 63, 145];
const FOND_TOTAUX: [number, number, number] = [228, 231, 236];

/** Taille de police des cellules selon le nombre de colonnes et l'orientation. */
export function taillePoliceTableau(nbColonnes: number, portrait: boolean): number {
  const n = Math.max(1, nbColonnes);
  if (portrait) return n >= 6 ? 8.2 : 9;
  return n >= 8 ? 8 : 8.5;
}

/** Marges intérieures d'une cellule tirées de sa position verticale et de ses marges. */
export function margesVerticales(reglage: ReglageCellule | undefined): {
  haut: number;
  bas: number;
} {
  const c = reglage?.pad === 'confort' ? 4 : reglage?.pad === 'compact' ? 1.5 : 2.5;
  if (reglage?.v === 'top') return { haut: 0, bas: 2 * c };
  if (reglage?.v === 'bottom') return { haut: 2 * c, bas: 0 };
  if (reglage?.pad === 'confort') return { haut: c, bas: c };
  return { haut: 0, bas: 0 };
}

function enTete(doc: jsPDF, d: DonneesDocument, x: number, y: number, W: number): number {
  const s = d.structure;
  const { logo } = imagesDocument(s);
  const largeurCote = (W - 108 - 20) / 2;
  const styleOrg: StyleTexte = { taille: 9.5, couleur: BLEU, graisse: 'bold' };
  const styleMeta: StyleTexte = { taille: 8.5, couleur: '#334155' };
  const gauche = [s.nomOrganisme, ...(s.niveaux ?? [])]
    .map((t) => String(t ?? '').trim())
    .filter(Boolean)
    .flatMap((t) => couper(doc, t, largeurCote, styleOrg));
  const droite = [
    ...String(s.mentionsDroite ?? '').split('\n'),
    d.reference ? `Réf. : ${d.reference}` : '',
    `Date : ${d.dateDocument}`,
  ]
    .map((t) => t.trim())
    .filter(Boolean)
    .flatMap((t) => couper(doc, t, largeurCote, styleMeta));
  const basGauche = ecrireLignes(doc, gauche, x, y, largeurCote, styleOrg);
  const basDroite = ecrireLignes(
    doc,
    droite,
    x + W - largeurCote,
    y,
    largeurCote,
    styleMeta,
    'right',
  );
  let basLogo = y;
  if (logo) {
    const t = tailleAjustee(doc, logo, 96, 54);
    imageCentree(doc, logo, x + largeurCote + 10 + (108 - t.l) / 2, y, t.l, t.h);
    basLogo = y + t.h;
  }
  return Math.max(basGauche, basDroite, basLogo);
}

const STYLE_COMPACT: StyleTexte = { taille: 8, couleur: BLEU, graisse: 'bold' };
/** Place de l'en-tête compact en haut des pages suivantes : une ligne, un filet, un blanc. */
const HAUTEUR_COMPACT = 8 * 1.15 + 4 + 8;

/** Première ligne du texte à cette largeur, terminée par « … » quand il en reste. */
function ligneTronquee(doc: jsPDF, texte: string, largeur: number, s: StyleTexte): string {
  const lignes = couper(doc, texte, largeur, s);
  if (lignes.length <= 1) return lignes[0] ?? '';
  return `${couper(doc, lignes[0], largeur - doc.getTextWidth('…'), s)[0]}…`;
}

/**
 * En-tête compact des pages 2 et suivantes : organisation, titre et date sur une ligne, filet
 * bleu ; une page détachée de la première reste identifiable.
 */
function enTeteCompact(doc: jsPDF, d: DonneesDocument, x: number, y: number, W: number): void {
  const tiers = (W - 20) / 3;
  const meta: StyleTexte = { taille: 8, couleur: '#334155' };
  const org = ligneTronquee(
    doc,
    String(d.structure.nomOrganisme ?? '').trim(),
    tiers,
    STYLE_COMPACT,
  );
  ecrireLignes(doc, [org], x, y, tiers, STYLE_COMPACT);
  const titre = ligneTronquee(doc, d.titre.toLocaleUpperCase('fr-FR'), tiers, STYLE_COMPACT);
  ecrireLignes(doc, [titre], x + tiers + 10, y, tiers, STYLE_COMPACT, 'center');
  ecrireLignes(doc, [`Date : ${d.dateDocument}`], x + W - tiers, y, tiers, meta, 'right');
  const yFilet = y + 8 * 1.15 + 4;
  trait(doc, x, yFilet, x + W, yFilet, 0.8, BLEU);
}

function hauteurSignature(d: DonneesDocument): number {
  const { signature, cachet } = imagesDocument(d.structure);
  let h = 8.5 * 1.15 + 5 + 10 * 1.15 + 8;
  if (signature || cachet) h += 2 + 72 + 6 + 7 * 1.15 + 4;
  else h += 18 + 8 * 1.15 + 32;
  if (nomSignataire(d.structure)) h += 10 * 1.15;
  return h;
}

function blocSignature(doc: jsPDF, d: DonneesDocument, x: number, y: number): void {
  const L = 240;
  const s = d.structure;
  const { signature, cachet } = imagesDocument(s);
  let bas = ecrireLignes(
    doc,
    [lieuEtDate(s, d.dateDocument)],
    x,
    y,
    L,
    { taille: 8.5, couleur: '#475569' },
    'center',
  );
  bas =
    ecrireLignes(
      doc,
      [fonctionSignataire(s)],
      x,
      bas + 5,
      L,
      { taille: 10, couleur: '#111318', graisse: 'bold' },
      'center',
    ) + 8;
  if (signature || cachet) {
    const tSig = signature ? tailleAjustee(doc, signature, 105, 64) : { l: 0, h: 0 };
    const tCac = cachet ? tailleAjustee(doc, cachet, 72, 72) : { l: 0, h: 0 };
    const largeur = tSig.l + tCac.l + (signature && cachet ? 8 : 0);
    const hauteur = Math.max(tSig.h, tCac.h);
    let cx = x + (L - largeur) / 2;
    const haut = bas + 2;
    if (signature) {
      doc.addImage(signature, cx, haut + (hauteur - tSig.h) / 2, tSig.l, tSig.h);
      cx += tSig.l + 8;
    }
    if (cachet) doc.addImage(cachet, cx, haut + (hauteur - tCac.h) / 2, tCac.l, tCac.h);
    bas =
      ecrireLignes(
        doc,
        ['Signature importée'],
        x,
        haut + hauteur + 6,
        L,
        { taille: 7, couleur: '#64748B', graisse: 'italic' },
        'center',
      ) + 4;
  } else {
    bas =
      ecrireLignes(
        doc,
        ['Signature et cachet'],
        x,
        bas + 18,
        L,
        { taille: 8, couleur: '#5A6070' },
        'center',
      ) + 32;
  }
  const nom = nomSignataire(s);
  if (nom)
    ecrireLignes(doc, [nom], x, bas, L, { taille: 10, couleur: BLEU, graisse: 'bold' }, 'center');
}

interface CadrePage {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  /** Bas de chaque ligne et son épaisseur ; bord droit de chaque colonne intérieure. */
  lignes: Map<number, number>;
  colonnes: Set<number>;
}

/**
 * Tableau dessiné à partir de `y` ; rend son bas et, pour chaque page, la première ligne du corps
 * qui y est dessinée.
 */
function tableau(
  doc: jsPDF,
  d: DonneesDocument,
  y: number,
  marge: number,
  W: number,
): { bas: number; debuts: Map<number, number> } {
  const debuts = new Map<number, number>();
  const portrait = d.orientation !== 'landscape';
  const n = d.entetes.length;
  const taille = taillePoliceTableau(n, portrait);
  const densite = d.densiteTableau ?? 'normal';
  const ph = margeHorizontalePdf(densite, portrait);
  const pv = { compact: 3, normal: 4.8, confort: 7.2 }[densite];
  const largeurs =
    d.largeursColonnes?.length === n
      ? d.largeursColonnes.map((p) => (Number.parseFloat(p) / 100) * W)
      : d.entetes.map(() => W / Math.max(1, n));
  const cadres = new Map<number, CadrePage>();
  // Fiche vierge : des lignes à la hauteur d'une écriture à la main, qui remplissent la page.
  let hauteurLigne = 0;
  if (d.type === 'vierge' && d.lignes.length > 0) {
    const styleEntete: StyleTexte = { taille, couleur: '#FFFFFF', graisse: 'bold' };
    const lignesEntete = Math.max(
      ...d.entetes.map((t, i) => couper(doc, t, largeurs[i] - 2 * ph, styleEntete).length),
    );
    const hauteurEntete = lignesEntete * taille * 1.15 + 2 * pv;
    const reste = doc.internal.pageSize.getHeight() - MARGE_BAS - y - hauteurEntete - 2;
    hauteurLigne = Math.max(HAUTEUR_LIGNE_VIERGE_MIN, reste / d.lignes.length);
  }

  const reglageDe = (data: CellHookData): ReglageCellule | undefined =>
    data.section === 'head'
      ? d.alignementsEntetes?.[data.column.index]
      : data.section === 'body'
        ? d.alignementsCellules?.[data.row.index]?.[data.column.index]
        : undefined;

  autoTable(doc, {
    startY: y,
    margin: { left: marge, right: marge, top: marge + HAUTEUR_COMPACT, bottom: MARGE_BAS },
    tableWidth: W,
    head: [d.entetes],
    body: d.lignes,
    foot: d.ligneTotaux ? [d.ligneTotaux] : undefined,
    showHead: 'everyPage',
    showFoot: 'lastPage',
    rowPageBreak: 'avoid',
    theme: 'plain',
    styles: {
      font: FAMILLE,
      fontStyle: 'normal',
      fontSize: taille,
      textColor: TEXTE,
      cellPadding: { left: ph, right: ph, top: pv, bottom: pv },
      lineWidth: 0,
      valign: 'middle',
      overflow: 'linebreak',
    },
    headStyles: { fontStyle: 'bold', textColor: 255, fillColor: FOND_ENTETE },
    bodyStyles: { minCellHeight: hauteurLigne },
    footStyles: { fontStyle: 'bold', textColor: TEXTE, fillColor: FOND_TOTAUX },
    columnStyles: Object.fromEntries(largeurs.map((l, i) => [i, { cellWidth: l }])),
    didParseCell: (data) => {
      const reglage = reglageDe(data);
      const st = data.cell.styles;
      st.halign = reglage?.h ?? d.alignements?.[data.column.index] ?? 'left';
      if (data.section === 'body' && data.row.index % 2 === 1) st.fillColor = ZEBRE;
      if (data.section === 'foot' || !reglage) return;
      st.valign = reglage.v ?? 'middle';
      const m = margesVerticales(reglage);
      if (m.haut || m.bas)
        st.cellPadding = { left: ph, right: ph, top: pv + m.haut, bottom: pv + m.bas };
    },
    didDrawCell: (data) => {
      const { x, y: yc, width, height } = data.cell;
      const page = doc.getCurrentPageInfo().pageNumber;
      if (data.section === 'body' && !debuts.has(page)) debuts.set(page, data.row.index);
      let c = cadres.get(page);
      if (!c) {
        c = {
          x1: x,
          y1: yc,
          x2: x + width,
          y2: yc + height,
          lignes: new Map(),
          colonnes: new Set(),
        };
        cadres.set(page, c);
      }
      c.x1 = Math.min(c.x1, x);
      c.y1 = Math.min(c.y1, yc);
      c.x2 = Math.max(c.x2, x + width);
      c.y2 = Math.max(c.y2, yc + height);
      // Un filet par ligne et par colonne, pas par cellule : le PDF reste léger.
      if (data.column.index === 0) c.lignes.set(yc + height, data.section === 'head' ? 0.9 : 0.65);
      if (data.column.index < n - 1) c.colonnes.add(x + width);
    },
  });
  // La grille puis le cadre, tracés après les fonds des cellules pour ne pas être recouverts.
  const courante = doc.getCurrentPageInfo().pageNumber;
  for (const [page, c] of cadres) {
    doc.setPage(page);
    doc.setDrawColor(GRILLE);
    doc.setLineWidth(0.65);
    for (const x of c.colonnes) doc.line(x, c.y1, x, c.y2);
    for (const [y, e] of c.lignes) if (e === 0.65) doc.line(c.x1, y, c.x2, y);
    doc.setLineWidth(0.9);
    for (const [y, e] of c.lignes) if (e === 0.9) doc.line(c.x1, y, c.x2, y);
    doc.setDrawColor(CADRE);
    doc.rect(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1, 'S');
  }
  doc.setPage(courante);
  return {
    bas: (doc as jsPDF & { lastAutoTable: { finalY: number } }).lastAutoTable.finalY,
    debuts,
  };
}

/** Le PDF d'un document, en octets, et les caractères qu'aucune de ses polices ne dessine. */
export function rendrePdf(d: DonneesDocument): { octets: Uint8Array; absents: string[] } {
  const { doc, absents } = dessiner(d);
  return { octets: octetsPdf(doc), absents: [...absents] };
}

/**
 * Découpage des pages du PDF : pour chaque page, l'index de la première ligne du corps qu'elle
 * porte (le nombre de lignes pour une page sans ligne, celle de la seule signature). Le
 * visualiseur montre ainsi les pages du document, pas un nombre fixe de lignes, et les
 * caractères qu'aucune police du PDF ne dessine.
 */
export function paginationPdf(d: DonneesDocument): { debuts: number[]; absents: string[] } {
  const { doc, debuts, absents } = dessiner(d);
  const pages: number[] = [];
  let suivante = 0;
  for (let p = doc.getNumberOfPages(); p >= 1; p -= 1) {
    suivante = debuts.get(p) ?? (p === doc.getNumberOfPages() ? d.lignes.length : suivante);
    pages[p - 1] = suivante;
  }
  return { debuts: pages, absents: [...absents] };
}

/** Tous les textes d'un document, pour savoir s'il faut la police arabe. */
export function textesDocument(d: DonneesDocument): string {
  const s = d.structure;
  return [
    d.titre,
    d.reference ?? '',
    ...d.entetes,
    ...d.lignes.flat(),
    ...(d.ligneTotaux ?? []),
    s.nomOrganisme,
    ...(s.niveaux ?? []),
    s.mentionsDroite ?? '',
    s.villeSignature ?? '',
    s.signataireFonction ?? '',
    s.signataireTitre ?? '',
    s.signataireNom ?? '',
  ].join('\n');
}

/** Le document aux émojis marqués, aux images lisibles par l'écrivain. */
function pourPdf(d: DonneesDocument): DonneesDocument {
  const s = d.structure;
  return {
    ...d,
    titre: marquerEmojis(d.titre),
    reference: d.reference === undefined ? undefined : marquerEmojis(d.reference),
    entetes: d.entetes.map(marquerEmojis),
    lignes: d.lignes.map((l) => l.map(marquerEmojis)),
    ligneTotaux: d.ligneTotaux?.map(marquerEmojis),
    structure: {
      ...s,
      nomOrganisme: marquerEmojis(s.nomOrganisme),
      niveaux: s.niveaux?.map(marquerEmojis),
      mentionsDroite: marquerEmojis(s.mentionsDroite),
      villeSignature: marquerEmojis(s.villeSignature),
      signataireFonction: marquerEmojis(s.signataireFonction),
      signataireTitre: marquerEmojis(s.signataireTitre),
      signataireNom: marquerEmojis(s.signataireNom),
      logoDataUrl: imagePdf(s.logoDataUrl),
      signatureDataUrl: imagePdf(s.signatureDataUrl),
      cachetDataUrl: imagePdf(s.cachetDataUrl),
    },
  };
}

function dessiner(donnees: DonneesDocument): {
  doc: jsPDF;
  debuts: Map<number, number>;
  absents: Set<string>;
} {
  const d = pourPdf(donnees);
  const orientation = d.orientation ?? 'portrait';
  const g = GEOMETRIES[orientation];
  const doc = new jsPDF({
    orientation,
    unit: 'pt',
    format: 'a4',
    compress: true,
    putOnlyUsedFonts: true,
  });
  installerPolices(doc);
  const absents = new Set<string>();
  brancherEcritures(doc, textesDocument(d), absents);
  doc.setFontSize(g.taillePolicePt);
  doc.setTextColor('#111318');
  const marge = g.margePt;
  const W = g.largeurUtilePt;

  const coupure = Math.round(W * 0.74);
  rectangle(doc, marge, marge, coupure, 5, BLEU);
  rectangle(doc, marge + coupure, marge, W - coupure, 5, OR);
  let y = enTete(doc, d, marge, marge + 5 + 10, W) + 10;
  trait(doc, marge, y, marge + W, y, 1.5, BLEU);
  trait(doc, marge, y + 3, marge + W, y + 3, 0.8, OR);
  y += 3 + 14;
  const styleTitre: StyleTexte = { taille: 13.5, couleur: '#111318', graisse: 'bold' };
  const lignesTitre = couper(doc, d.titre.toLocaleUpperCase('fr-FR'), W, styleTitre);
  y = ecrireLignes(doc, lignesTitre, marge, y, W, styleTitre, 'center') + 12;
  const table = tableau(doc, d, y, marge, W);
  y = table.bas;

  if (d.signable) {
    const h = hauteurSignature(d);
    y += 22;
    if (y + h > g.hauteurPt - MARGE_BAS) {
      doc.addPage();
      y = marge + HAUTEUR_COMPACT;
    }
    blocSignature(doc, d, marge + W - 240, y);
  }

  const pages = doc.getNumberOfPages();
  const format = formatA4(orientation);
  for (let p = 1; p <= pages; p += 1) {
    doc.setPage(p);
    if (p > 1) enTeteCompact(doc, d, marge, marge, W);
    ecrireLignes(
      doc,
      [`${format} · Page ${p} sur ${pages}`],
      28,
      g.hauteurPt - MARGE_BAS + 8,
      g.largeurPt - 56,
      { taille: 7.5, couleur: '#5A6070' },
      'right',
    );
  }
  return { doc, debuts: table.debuts, absents };
}
