import { describe, expect, it } from 'vitest';
import {
  debutsFixes,
  lignesDePage,
  zoomAjuste,
  zoomArriere,
  zoomAvant,
} from './visionneuseCalculs';

describe('visualiseur A4', () => {
  it('pas de zoom : 100 → 112 → 124 %, bornés à 20 % et 200 %', () => {
    expect(zoomAvant(1)).toBe(1.12);
    expect(zoomAvant(1.12)).toBe(1.24);
    expect(zoomAvant(1.95)).toBe(2);
    expect(zoomArriere(0.25)).toBe(0.2);
    expect(zoomArriere(1)).toBe(0.88);
  });

  it.each([
    [40, 'portrait', [0, 16, 32]],
    [40, 'landscape', [0, 10, 20, 30]],
    [16, 'portrait', [0]],
    [0, 'landscape', [0]],
  ] as const)("découpage d'attente, %i lignes en %s", (n, orientation, debuts) => {
    expect(debutsFixes(n, orientation)).toEqual(debuts);
  });

  it.each([
    // Découpage d'un PDF : 25 lignes sur deux pages, la signature seule sur la troisième.
    ['première page', [0, 14, 25], 0, 25, { debut: 0, fin: 14, totaux: false }],
    [
      'page des dernières lignes : totaux',
      [0, 14, 25],
      1,
      25,
      { debut: 14, fin: 25, totaux: true },
    ],
    ['page de la seule signature', [0, 14, 25], 2, 25, { debut: 25, fin: 25, totaux: false }],
    ['document sans ligne', [0], 0, 0, { debut: 0, fin: 0, totaux: true }],
  ] as const)('%s', (_cas, debuts, page, n, attendu) => {
    expect(lignesDePage(debuts, page, n)).toEqual(attendu);
  });

  it.each([
    ['largeur, fenêtre étroite', 'width', 1, { largeur: 380, hauteur: 700 }, 0.4534],
    ['largeur, jamais au-delà de 100 %', 'width', 0.5, { largeur: 2000, hauteur: 700 }, 1],
    ['page entière', 'page', 1, { largeur: 1200, hauteur: 600 }, 0.5165],
    ['écart minime ignoré', 'width', 0.4546, { largeur: 380, hauteur: 700 }, null],
    ['manuel gardé', 'manual', 1.5, { largeur: 380, hauteur: 700 }, null],
  ] as const)('%s', (_cas, mode, zoom, scene, attendu) => {
    expect(zoomAjuste(mode, zoom, scene, { largeur: 794, hauteurNaturelle: 1123 })).toBe(attendu);
  });
});
