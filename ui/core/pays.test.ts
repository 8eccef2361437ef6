import { describe, expect, it } from 'vitest';
import { libellePays, paysParCode, prefixeWhatsapp, reglagesPays } from './pays';
import { normaliserRecherche } from './recherche';

describe('pays', () => {
  it('un code inconnu retombe sur la République du Congo et ses réglages', () => {
    const pays = paysParCode('ZZ');
    expect(pays.code).toBe('CG');
    expect(reglagesPays(pays)).toEqual({
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    });
    expect(prefixeWhatsapp(pays)).toBe('+242 ');
  });

  it('la RDC affiche ses montants en CDF', () => {
    const rdc = paysParCode('CD');
    expect(libellePays(rdc)).toBe('République démocratique du Congo (+243 — CDF)');
    expect(reglagesPays(rdc).devise).toBe('CDF');
  });

  it('la recherche ignore accents et casse', () => {
    expect(normaliserRecherche('Sénégal')).toContain(normaliserRecherche('senegal'));
    expect(normaliserRecherche('ÉTATS-UNIS Côte')).toBe('etats-unis cote');
  });
});
