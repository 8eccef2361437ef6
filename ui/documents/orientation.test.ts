import { describe, expect, it } from 'vitest';
import { assainirMemoire } from './orientation';

describe("mémoire d'orientation", () => {
  it.each([
    [
      'absente',
      undefined,
      {
        fiche: 'portrait',
        liste: 'landscape',
        vierge: 'landscape',
        contrat: 'portrait',
        derniere: 'portrait',
      },
    ],
    [
      'liste JSON',
      ['landscape'],
      {
        fiche: 'portrait',
        liste: 'landscape',
        vierge: 'landscape',
        contrat: 'portrait',
        derniere: 'portrait',
      },
    ],
    [
      'membre invalide et membre manquant',
      { fiche: 'paysage', vierge: 'portrait', derniere: 'landscape' },
      {
        fiche: 'portrait',
        liste: 'landscape',
        vierge: 'portrait',
        contrat: 'portrait',
        derniere: 'landscape',
      },
    ],
  ])('%s', (_cas, brut, attendu) => {
    expect(assainirMemoire(brut)).toEqual(attendu);
  });
});
