import { describe, expect, it } from 'vitest';
import { bornerAnnee, casesDuMois, jourSurligne, positionOuverture, texteDate } from './calendrier';

describe('calendrier', () => {
  it.each([
    // 1er juin 2026 : un lundi, aucune case vide.
    [{ annee: 2026, mois: 5 }, 0, 30],
    // 1er février 2026 : un dimanche, six cases vides.
    [{ annee: 2026, mois: 1 }, 6, 28],
    // 1er février 2028 : un mardi, année bissextile.
    [{ annee: 2028, mois: 1 }, 1, 29],
  ])('%j : %i cases vides, %i jours', (position, vides, jours) => {
    const cases = casesDuMois(position);
    expect(cases.filter((c) => c === null)).toHaveLength(vides);
    expect(cases.at(-1)).toBe(jours);
    expect(cases[vides]).toBe(1);
  });

  it('ouvre sur le mois de la valeur valide, sinon le mois courant', () => {
    const aujourdHui = new Date(2026, 10, 20);
    expect(positionOuverture('05/03/2031', aujourdHui)).toEqual({ annee: 2031, mois: 2 });
    expect(positionOuverture('31/02/2031', aujourdHui)).toEqual({ annee: 2026, mois: 10 });
    expect(positionOuverture('', aujourdHui)).toEqual({ annee: 2026, mois: 10 });
    expect(positionOuverture('01/01/1900', aujourdHui)).toEqual({ annee: 1920, mois: 0 });
  });

  it('surligne le jour de la valeur sur son mois seulement ; bornes 1920–2050', () => {
    expect(jourSurligne('07/03/2031', { annee: 2031, mois: 2 })).toBe(7);
    expect(jourSurligne('07/03/2031', { annee: 2031, mois: 3 })).toBeUndefined();
    expect(bornerAnnee(1915)).toBe(1920);
    expect(bornerAnnee(2055)).toBe(2050);
    expect(texteDate(2027, 0, 2)).toBe('02/01/2027');
  });
});
