// Petites aides de dessin communes aux documents et aux titres : textes empilés, images ajustées
// dans un cadre, bande de couleurs.
import type { jsPDF } from 'jspdf';
import { octetsEnBase64 } from '../../core/hote';
import { estPngHuitBits, pngHuitBits } from '../pngHuitBits';
import { FAMILLE } from './polices';

export type Graisse = 'normal' | 'bold' | 'italic' | 'bolditalic';

export interface StyleTexte {
  taille: number;
  couleur: string;
  graisse?: Graisse;
}

const INTERLIGNE = 1.15;

export function appliquerStyle(doc: jsPDF, s: StyleTexte): void {
  doc.setFont(FAMILLE, s.graisse ?? 'normal');
  doc.setFontSize(s.taille);
  doc.setTextColor(s.couleur);
}

/** Lignes coupées à la largeur donnée, pour le style donné. */
export function couper(doc: jsPDF, texte: string, largeur: number, s: StyleTexte): string[] {
  appliquerStyle(doc, s);
  return doc.splitTextToSize(texte, largeur) as string[];
}

export function hauteurLignes(nb: number, s: StyleTexte, interligne = INTERLIGNE): number {
  return nb * s.taille * interligne;
}

/**
 * Écrit des lignes à partir de `y` (haut du texte), alignées dans [x, x + largeur] ; rend le bas.
 */
export function ecrireLignes(
  doc: jsPDF,
  lignes: readonly string[],
  x: number,
  y: number,
  largeur: number,
  s: StyleTexte,
  align: 'left' | 'center' | 'right' = 'left',
  interligne = INTERLIGNE,
): number {
  appliquerStyle(doc, s);
  const ax = align === 'left' ? x : align === 'center' ? x + largeur / 2 : x + largeur;
  let bas = y;
  for (const ligne of lignes) {
    doc.text(ligne, ax, bas, { align, baseline: 'top' });
    bas += s.taille * interligne;
  }
  return bas;
}

/**
 * Adresse d'image que l'écrivain rend fidèlement : un PNG enregistré avant la normalisation à
 * l'import (16 bits, palette, gris) est réécrit en 8 bits ; illisible, il est omis.
 */
export function imagePdf(adresse: string | undefined): string | undefined {
  if (!adresse?.startsWith('data:image/png;base64,')) return adresse;
  const octets = Uint8Array.from(atob(adresse.slice(adresse.indexOf(',') + 1)), (c) =>
    c.charCodeAt(0),
  );
  if (estPngHuitBits(octets)) return adresse;
  try {
    return `data:image/png;base64,${octetsEnBase64(pngHuitBits(octets))}`;
  } catch {
    return undefined;
  }
}

/** Taille d'une image ajustée dans un cadre, proportions gardées. */
export function tailleAjustee(
  doc: jsPDF,
  image: string,
  largeurMax: number,
  hauteurMax: number,
): { l: number; h: number } {
  const p = doc.getImageProperties(image);
  const echelle = Math.min(largeurMax / p.width, hauteurMax / p.height);
  return { l: p.width * echelle, h: p.height * echelle };
}

/** Image ajustée dans son cadre et centrée dedans. */
export function imageCentree(
  doc: jsPDF,
  image: string,
  x: number,
  y: number,
  largeurMax: number,
  hauteurMax: number,
): void {
  const t = tailleAjustee(doc, image, largeurMax, hauteurMax);
  doc.addImage(image, x + (largeurMax - t.l) / 2, y + (hauteurMax - t.h) / 2, t.l, t.h);
}

export function rectangle(doc: jsPDF, x: number, y: number, l: number, h: number, couleur: string) {
  doc.setFillColor(couleur);
  doc.rect(x, y, l, h, 'F');
}

export function trait(
  doc: jsPDF,
  x1: number,
  y1: number,
  x2: number,
  y2: number,
  epaisseur: number,
  couleur: string,
): void {
  doc.setLineWidth(epaisseur);
  doc.setDrawColor(couleur);
  doc.line(x1, y1, x2, y2);
}

export const BLEU = '#1D3F91';
export const OR = '#E8A808';
