// PNG de toutes sortes réécrits en 8 bits, puis posés en logo d'un vrai PDF et relus par
// pdfimages : les pixels (et la transparence, par le masque) sont ceux de la source.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decode, encode, type ImageData } from 'fast-png';
import { describe, expect, it } from 'vitest';
import { octetsEnBase64 } from '../core/hote';
import { STRUCTURE_DEFAUT } from '../core/structure';
import type { DonneesDocument } from './donnees';
import { rendrePdf } from './pdf/rendu';
import { estPngHuitBits, pngHuitBits } from './pngHuitBits';

const L = 6;
const H = 4;
// Pixels RVBA de référence : dégradé, une colonne à demi transparente, un pixel invisible.
const REFERENCE = Array.from({ length: L * H }, (_, i) => {
  const x = i % L;
  const y = Math.floor(i / L);
  return [x * 40, y * 60, 255 - x * 30, x === 2 ? 128 : i === 0 ? 0 : 255];
});
const gris = (p: number[]) => p[0];

type Sorte = [string, ImageData, (p: number[]) => number[]];
const opaque = (p: number[]) => [p[0], p[1], p[2], 255];
const SORTES: Sorte[] = [
  [
    'RVB 8 bits',
    {
      width: L,
      height: H,
      channels: 3,
      depth: 8,
      data: Uint8Array.from(REFERENCE.flatMap((p) => p.slice(0, 3))),
    },
    opaque,
  ],
  [
    'RVBA 8 bits',
    { width: L, height: H, channels: 4, depth: 8, data: Uint8Array.from(REFERENCE.flat()) },
    (p) => p,
  ],
  [
    'RVB 16 bits',
    {
      width: L,
      height: H,
      channels: 3,
      depth: 16,
      data: Uint16Array.from(REFERENCE.flatMap((p) => p.slice(0, 3).map((v) => v * 257))),
    },
    opaque,
  ],
  [
    'RVBA 16 bits',
    {
      width: L,
      height: H,
      channels: 4,
      depth: 16,
      data: Uint16Array.from(REFERENCE.flat().map((v) => v * 257)),
    },
    (p) => p,
  ],
  [
    'gris 8 bits',
    { width: L, height: H, channels: 1, depth: 8, data: Uint8Array.from(REFERENCE.map(gris)) },
    (p) => [p[0], p[0], p[0], 255],
  ],
  [
    'gris + alpha 16 bits',
    {
      width: L,
      height: H,
      channels: 2,
      depth: 16,
      data: Uint16Array.from(REFERENCE.flatMap((p) => [p[0] * 257, p[3] * 257])),
    },
    (p) => [p[0], p[0], p[0], p[3]],
  ],
  [
    'palette avec transparence',
    {
      width: L,
      height: H,
      channels: 1,
      depth: 8,
      data: Uint8Array.from(REFERENCE.map((_, i) => i % 3)),
      // Entrées transparentes d'abord : l'encodeur des exemples n'écrit tRNS que pour elles.
      palette: [
        [10, 200, 10, 90],
        [10, 10, 200, 0],
        [200, 10, 10, 255],
      ],
    },
    (_p) => [],
  ],
];

function attendu(sorte: Sorte, i: number): number[] {
  const [, image, vers] = sorte;
  if (image.palette) return image.palette[i % 3];
  return vers(REFERENCE[i]);
}

const dossier = mkdtempSync(join(tmpdir(), 'tolvex-png-'));
const poppler = (outil: string, ...args: string[]) =>
  execFileSync(outil, args, { encoding: 'utf8' });

describe('PNG réécrits en 8 bits', { timeout: 60_000 }, () => {
  it.each(SORTES)('%s : pixels gardés, puis relus du PDF par pdfimages', (nom, image) => {
    const source = encode(image);
    const png = pngHuitBits(source);
    expect(estPngHuitBits(png)).toBe(true);
    const lu = decode(png);
    expect(lu.depth).toBe(8);
    const sorte = SORTES.find((s) => s[0] === nom) as Sorte;
    const avecAlpha = Array.from({ length: L * H }, (_, i) => attendu(sorte, i)).some(
      (p) => p[3] !== 255,
    );
    expect(lu.channels).toBe(avecAlpha ? 4 : 3);
    for (let i = 0; i < L * H; i += 1) {
      const px = Array.from(lu.data.subarray(i * lu.channels, (i + 1) * lu.channels));
      expect(px.length === 3 ? [...px, 255] : px, `${nom} pixel ${i}`).toEqual(attendu(sorte, i));
    }

    // La source telle quelle en logo (image enregistrée avant la normalisation) : l'écrivain
    // la réécrit aussi.
    const d: DonneesDocument = {
      titre: nom,
      dateDocument: '14/03/2027',
      structure: {
        ...STRUCTURE_DEFAUT,
        afficherLogo: true,
        logoDataUrl: `data:image/png;base64,${octetsEnBase64(source)}`,
      },
      entetes: ['A'],
      lignes: [['1']],
      signable: false,
      orientation: 'portrait',
      type: 'liste',
    };
    const sous = mkdtempSync(join(dossier, 'pdf-'));
    const chemin = join(sous, 'logo.pdf');
    writeFileSync(chemin, rendrePdf(d).octets);
    const liste = poppler('pdfimages', '-list', chemin);
    expect(liste).toMatch(new RegExp(`image\\s+${L}\\s+${H}\\s+rgb\\s+3\\s+8`));
    poppler('pdfimages', '-png', chemin, join(sous, 'img'));
    const fichiers = readdirSync(sous)
      .filter((f) => f.endsWith('.png'))
      .sort();
    const couleur = decode(readFileSync(join(sous, fichiers[0])));
    const masque = avecAlpha ? decode(readFileSync(join(sous, fichiers[1]))) : null;
    for (let i = 0; i < L * H; i += 1) {
      const a = attendu(sorte, i);
      expect(masque ? masque.data[i] : 255, `${nom} alpha ${i}`).toBe(a[3]);
      // Sous un pixel invisible, la couleur ne compte pas.
      if (a[3] > 0)
        expect(Array.from(couleur.data.subarray(i * 3, i * 3 + 3)), `${nom} couleur ${i}`).toEqual(
          a.slice(0, 3),
        );
    }
  });

  it('un fichier qui n’est pas un PNG lisible est refusé', () => {
    expect(() => pngHuitBits(Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]))).toThrow();
  });
});
