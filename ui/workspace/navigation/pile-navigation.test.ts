import { describe, expect, it } from 'vitest';
import { depilerNavigation, empilerNavigation, type PositionNavigation } from './pile-navigation';

describe('pile de navigation', () => {
  it('module 1, module 2, journal puis trois retours ramènent au module 2, au module 1, à l’accueil ; un quatrième ne fait rien', () => {
    let pile: readonly PositionNavigation[] = [];
    let courante: PositionNavigation = { ecran: 'accueil' };
    for (const cible of [
      { ecran: 'module', moduleId: 'module1' },
      { ecran: 'module', moduleId: 'module2' },
      { ecran: 'journal' },
    ] as PositionNavigation[]) {
      pile = empilerNavigation(pile, courante, cible);
      courante = cible;
    }
    const visites: PositionNavigation[] = [];
    for (let i = 0; i < 3; i++) {
      const retour = depilerNavigation(pile, courante)!;
      pile = retour.pile;
      courante = retour.position;
      visites.push(courante);
    }
    expect(visites).toEqual([
      { ecran: 'module', moduleId: 'module2' },
      { ecran: 'module', moduleId: 'module1' },
      { ecran: 'accueil' },
    ]);
    expect(depilerNavigation(pile, courante)).toBeNull();
  });

  it('n’empile rien vers la position courante (identifiant absent = vide)', () => {
    const pile = [{ ecran: 'accueil' }] as PositionNavigation[];
    expect(
      empilerNavigation(
        pile,
        { ecran: 'module', moduleId: 'module1' },
        { ecran: 'module', moduleId: 'module1' },
      ),
    ).toBe(pile);
    expect(empilerNavigation(pile, { ecran: 'aide' }, { ecran: 'aide', moduleId: '' })).toBe(pile);
  });

  it('garde les 40 dernières positions après 41 navigations', () => {
    let pile: readonly PositionNavigation[] = [];
    let courante: PositionNavigation = { ecran: 'accueil' };
    for (let i = 1; i <= 41; i++) {
      const cible: PositionNavigation = { ecran: 'module', moduleId: `m${i}` };
      pile = empilerNavigation(pile, courante, cible);
      courante = cible;
    }
    expect(pile).toHaveLength(40);
    expect(pile[0]).toEqual({ ecran: 'module', moduleId: 'm1' });
    expect(pile.at(-1)).toEqual({ ecran: 'module', moduleId: 'm40' });
  });

  it('revient à l’accueil avec une pile vide hors de l’accueil', () => {
    expect(depilerNavigation([], { ecran: 'apropos' })).toEqual({
      position: { ecran: 'accueil' },
      pile: [],
    });
  });
});
