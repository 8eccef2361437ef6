import { describe, expect, it } from 'vitest';
import { lireTheme } from './theme';

describe('lecture du thème', () => {
  it.each([
    ['propre au compte', { 'tolvex-theme-c1': 'sombre', 'tolvex-theme': 'clair' }, 'c1', 'sombre'],
    [
      'compte clair sur appareil sombre',
      { 'tolvex-theme-c1': 'clair', 'tolvex-theme': 'sombre' },
      'c1',
      'clair',
    ],
    [
      'compte invalide, appareil sombre',
      { 'tolvex-theme-c1': 'noir', 'tolvex-theme': 'sombre' },
      'c1',
      'sombre',
    ],
    ['compte sans clé, appareil invalide', { 'tolvex-theme': 'Sombre' }, 'c1', 'clair'],
    ['sans compte', { 'tolvex-theme-c1': 'sombre', 'tolvex-theme': 'clair' }, undefined, 'clair'],
    ['rien de stocké', {}, 'c1', 'clair'],
  ])('%s', (_cas, stocke: Record<string, string>, compte, attendu) => {
    expect(lireTheme(compte, (cle) => stocke[cle] ?? null)).toBe(attendu);
  });

  it('rend clair quand le magasin est illisible', () => {
    expect(
      lireTheme('c1', () => {
        throw new Error('refusé');
      }),
    ).toBe('clair');
  });
});
