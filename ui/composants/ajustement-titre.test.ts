import { describe, expect, it } from 'vitest';
import { ajusterTitreConnexion, ajusterTitreTelephone, type StyleTitre } from './ajustement-titre';

// Modèle de largeur : chaque caractère occupe 0,6 em plus l'interlettrage.
const largeurTexte = (n: number) => (s: StyleTitre) => n * s.taillePx * (0.6 + s.espacementEm);

describe("ajustement du titre de l'en-tête au téléphone", () => {
  it('laisse 16,5 px quand le titre tient', () => {
    expect(ajusterTitreTelephone(200, (s) => largeurTexte(14)(s) > 200)).toEqual({
      taillePx: 16.5,
      espacementEm: 0,
    });
  });

  it('baisse la taille par pas de 0,4 px jusqu’à tenir', () => {
    const r = ajusterTitreTelephone(120, (s) => largeurTexte(14)(s) > 120);
    expect(r.espacementEm).toBe(0);
    expect(largeurTexte(14)(r)).toBeLessThanOrEqual(120);
    expect(largeurTexte(14)({ ...r, taillePx: r.taillePx + 0.4 })).toBeGreaterThan(120);
  });

  it('resserre ensuite l’interlettrage jusqu’à −0,04 em puis descend jusqu’à 10 px, jamais en dessous', () => {
    const essais: StyleTitre[] = [];
    const r = ajusterTitreTelephone(50, (s) => {
      essais.push(s);
      return true;
    });
    expect(r).toEqual({ taillePx: 10, espacementEm: -0.04 });
    expect(essais.length).toBeLessThanOrEqual(60);
    const premierResserre = essais.findIndex((s) => s.espacementEm < 0);
    expect(essais[premierResserre - 1]!.taillePx).toBeCloseTo(10.9);
  });

  it('ne fait rien dans une boîte de moins de 40 px', () => {
    expect(ajusterTitreTelephone(39, () => true)).toEqual({ taillePx: 16.5, espacementEm: 0 });
  });

  it('titre de déverrouillage : entre 20 et 14 px', () => {
    expect(ajusterTitreConnexion(() => false)).toBe(20);
    expect(ajusterTitreConnexion((t) => t > 17)).toBe(17);
    expect(ajusterTitreConnexion(() => true)).toBe(14);
  });
});
