import { describe, expect, it } from 'vitest';
import { choisirPays, fusionnerStructure } from './structure';

describe('choix du pays', () => {
  const rdc = 'République démocratique du Congo\nDevise : CDF (CDF)';
  it.each([
    ['générées pour le pays précédent', 'République du Congo\nDevise : FCFA (XAF)', rdc],
    ['générées pour un autre pays', 'Gabon\nDevise : FCFA (XAF)', rdc],
    ['vides', '', rdc],
    ['blanches', '  \n ', rdc],
    ['écrites à la main', 'Agence agréée n° 12\nBrazzaville', 'Agence agréée n° 12\nBrazzaville'],
    [
      'générées puis retouchées',
      'République du Congo\nDevise : FCFA (XAF) — siège',
      'République du Congo\nDevise : FCFA (XAF) — siège',
    ],
  ])('mentions %s', (_, mentionsDroite, attendues) => {
    const choisie = choisirPays(fusionnerStructure({ mentionsDroite }), 'CD');
    expect(choisie).toMatchObject({ paysCode: 'CD', devise: 'CDF', mentionsDroite: attendues });
  });
});
