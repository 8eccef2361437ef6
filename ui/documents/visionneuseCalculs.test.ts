import { describe, expect, it } from 'vitest';
import { nombrePages, zoomAjuste, zoomArriere, zoomAvant } from './visionneuseCalculs';

describe('visualiseur A4', () => {
  it('pas de zoom : 100 → 112 → 124 %, bornés à 20 % et 200 %', () => {
    expect(zoomAvant(1)).toBe(1.12);
    expect(zoomAvant(1.12)).toBe(1.24);
    expect(zoomAvant(1.95)).toBe(2);
    expect(zoomArriere(0.25)).toBe(0.2);
    expect(zoomArriere(1)).toBe(0.88);
  });

  it.each([
    [40, 'portrait', 3],
    [40, 'landscape', 4],
    [16, 'portrait', 1],
    [0, 'landscape', 1],
  ] as const)('%i lignes en %s : %i pages', (n, orientation, pages) => {
    expect(nombrePages(n, orientation)).toBe(pages);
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
