// PDF d'un titre de formation (certificat ou diplôme), A4 portrait, à l'identité du fabricant.
import { jsPDF } from 'jspdf';
import { autoTable } from 'jspdf-autotable';
import { FABRICANT } from '../../core/plateforme/fabricant';
import {
  type DonneesTitre,
  declarationPdf,
  type ImagesTitre,
  lieuTitre,
  ligneTitre,
  lignesTableauTitre,
} from '../titres';
import {
  BLEU,
  couper,
  ecrireLignes,
  OR,
  rectangle,
  type StyleTexte,
  tailleAjustee,
  trait,
} from './dessin';
import { brancherEcritures, marquerEmojis } from './ecritures';
import { FAMILLE, installerPolices, octetsPdf } from './polices';

const GAUCHE = 36;
const HAUT = 32;
const W = 523;
const HAUTEUR_PAGE = 841.89;

function enTete(doc: jsPDF, t: DonneesTitre, images: ImagesTitre, y: number): number {
  const cote = (W - 130) / 2;
  let bas = ecrireLignes(doc, [FABRICANT.marque], GAUCHE, y, cote, {
    taille: 16,
    couleur: BLEU,
    graisse: 'bold',
  });
  const slogan: StyleTexte = { taille: 8.5, couleur: '#475569', graisse: 'italic' };
  bas = ecrireLignes(doc, couper(doc, FABRICANT.slogan, cote, slogan), GAUCHE, bas, cote, slogan);
  bas = ecrireLignes(
    doc,
    [`WhatsApp officiel : ${FABRICANT.telephoneSupport}`],
    GAUCHE,
    bas + 3,
    cote,
    { taille: 8.5, couleur: '#334155' },
  );
  let basLogo = y;
  if (images.logo) {
    const taille = tailleAjustee(doc, images.logo, 120, 60);
    doc.addImage(images.logo, GAUCHE + cote + (130 - taille.l) / 2, y, taille.l, taille.h);
    basLogo = y + taille.h;
  }
  const xd = GAUCHE + cote + 130;
  let basDroite = ecrireLignes(
    doc,
    [`Réf. : ${t.reference}`],
    xd,
    y,
    cote,
    { taille: 9, couleur: '#111318', graisse: 'bold' },
    'right',
  );
  basDroite = ecrireLignes(
    doc,
    [`Réussite : ${t.dateReussite}`, `Délivré le : ${t.dateDelivrance}`],
    xd,
    basDroite,
    cote,
    { taille: 8.5, couleur: '#334155' },
    'right',
  );
  return Math.max(bas, basLogo, basDroite);
}

function signature(doc: jsPDF, t: DonneesTitre, images: ImagesTitre, y: number): void {
  const L = 270;
  const x = GAUCHE + W - L;
  let bas = ecrireLignes(doc, [lieuTitre(t)], x, y, L, { taille: 9, couleur: '#475569' }, 'center');
  bas = ecrireLignes(
    doc,
    [`POUR ${FABRICANT.marque}`],
    x,
    bas + 4,
    L,
    { taille: 8.5, couleur: BLEU, graisse: 'bold' },
    'center',
  );
  bas =
    ecrireLignes(
      doc,
      [FABRICANT.signataireTitre],
      x,
      bas + 2,
      L,
      { taille: 12, couleur: '#111318', graisse: 'bold' },
      'center',
    ) + 8;
  const tSig = images.signature ? tailleAjustee(doc, images.signature, 118, 76) : { l: 0, h: 0 };
  const tCac = images.cachet ? tailleAjustee(doc, images.cachet, 94, 94) : { l: 0, h: 0 };
  const hauteur = Math.max(tSig.h, tCac.h);
  if (hauteur > 0) {
    const largeur = tSig.l + tCac.l + (tSig.l && tCac.l ? 10 : 0);
    let cx = x + (L - largeur) / 2;
    if (images.signature) {
      doc.addImage(images.signature, cx, bas + (hauteur - tSig.h) / 2, tSig.l, tSig.h);
      cx += tSig.l + 10;
    }
    if (images.cachet)
      doc.addImage(images.cachet, cx, bas + (hauteur - tCac.h) / 2, tCac.l, tCac.h);
    bas += hauteur + 8;
  }
  trait(doc, x + 20, bas, x + 250, bas, 1.2, OR);
  ecrireLignes(
    doc,
    [FABRICANT.signataireNom],
    x,
    bas + 6,
    L,
    { taille: 11.5, couleur: BLEU, graisse: 'bold' },
    'center',
  );
}

/** Octets PDF du titre et les caractères qu'aucune de ses polices ne dessine. */
export function rendreTitre(
  titre: DonneesTitre,
  images: ImagesTitre,
): { octets: Uint8Array; absents: string[] } {
  const t: DonneesTitre = {
    ...titre,
    apprenant: marquerEmojis(titre.apprenant),
    moduleNom: titre.moduleNom === undefined ? undefined : marquerEmojis(titre.moduleNom),
  };
  const doc = new jsPDF({
    orientation: 'portrait',
    unit: 'pt',
    format: 'a4',
    compress: true,
    putOnlyUsedFonts: true,
  });
  installerPolices(doc);
  const absents = new Set<string>();
  brancherEcritures(doc, `${t.apprenant}\n${t.moduleNom ?? ''}`, absents);
  rectangle(doc, GAUCHE, HAUT, 390, 8, BLEU);
  rectangle(doc, GAUCHE + 390, HAUT, W - 390, 8, OR);
  let y = enTete(doc, t, images, HAUT + 8 + 16) + 14;
  trait(doc, GAUCHE, y, GAUCHE + W, y, 1.8, BLEU);
  trait(doc, GAUCHE, y + 3, GAUCHE + W, y + 3, 0.9, OR);
  y += 3 + 26;
  const styleTitre: StyleTexte = { taille: 17, couleur: BLEU, graisse: 'bold' };
  y =
    ecrireLignes(
      doc,
      couper(doc, ligneTitre(t), W, styleTitre),
      GAUCHE,
      y,
      W,
      styleTitre,
      'center',
    ) + 14;
  y =
    ecrireLignes(doc, ['Décerné à'], GAUCHE, y, W, { taille: 11, couleur: '#5A6070' }, 'center') +
    6;
  y =
    ecrireLignes(
      doc,
      [t.apprenant],
      GAUCHE,
      y,
      W,
      { taille: 20, couleur: '#111318', graisse: 'bold' },
      'center',
    ) + 18;
  const styleDecl: StyleTexte = { taille: 11.5, couleur: '#111318' };
  y =
    ecrireLignes(
      doc,
      couper(doc, declarationPdf(t), W - 48, styleDecl),
      GAUCHE + 24,
      y,
      W - 48,
      styleDecl,
      'center',
      1.5,
    ) + 24;
  autoTable(doc, {
    startY: y,
    margin: { left: GAUCHE + 24, right: GAUCHE + 24 },
    tableWidth: W - 48,
    body: lignesTableauTitre(t),
    theme: 'grid',
    styles: {
      font: FAMILLE,
      fontSize: 10,
      textColor: '#111318',
      lineColor: '#94A3B8',
      lineWidth: 0.75,
      cellPadding: { left: 8, right: 8, top: 6, bottom: 6 },
    },
    columnStyles: {
      0: { cellWidth: (W - 48) / 2, fontStyle: 'bold', fillColor: '#F8FAFC' },
      1: { cellWidth: (W - 48) / 2 },
    },
  });
  y = (doc as jsPDF & { lastAutoTable: { finalY: number } }).lastAutoTable.finalY + 28;
  if (y + 200 > HAUTEUR_PAGE - 40) {
    doc.addPage();
    y = HAUT;
  }
  signature(doc, t, images, y);
  const pied: StyleTexte = { taille: 7.5, couleur: '#5A6070' };
  const yPied = HAUTEUR_PAGE - 14 - 7.5 * 1.15;
  ecrireLignes(
    doc,
    [`${FABRICANT.marque} — ${FABRICANT.slogan} · ${FABRICANT.telephoneSupport}`],
    GAUCHE,
    yPied,
    W,
    pied,
  );
  ecrireLignes(doc, [`Réf. ${t.reference} · Page 1 / 1`], GAUCHE, yPied, W, pied, 'right');
  return { octets: octetsPdf(doc), absents: [...absents] };
}
