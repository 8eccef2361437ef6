import { describe, expect, it } from 'vitest';
import { ecrireAffichage, lireAffichage, type StockagePreferences } from './affichage-formulaire';

function memoire(
  initial: Record<string, unknown> = {},
): StockagePreferences & { donnees: Record<string, unknown> } {
  const donnees = { ...initial };
  return {
    donnees,
    lire: (cle) => donnees[cle],
    ecrire: (cle, valeur) => {
      donnees[cle] = valeur;
    },
  };
}

describe("réglages d'affichage des formulaires", () => {
  it.each([
    ['rien de stocké, large', {}, false, { hauteurChampPx: 44, espacementLibellePx: 8 }],
    ['rien de stocké, téléphone', {}, true, { hauteurChampPx: 40, espacementLibellePx: 2 }],
    [
      'bornes hautes',
      { 'tolvex-form-affichage': { hauteurChampPx: 90, espacementLibellePx: 30 } },
      false,
      { hauteurChampPx: 56, espacementLibellePx: 16 },
    ],
    [
      'bornes basses',
      { 'tolvex-form-affichage': { hauteurChampPx: 10, espacementLibellePx: -4 } },
      false,
      { hauteurChampPx: 40, espacementLibellePx: 2 },
    ],
    [
      'non numériques',
      { 'tolvex-form-affichage-android': { hauteurChampPx: '50', espacementLibellePx: null } },
      true,
      { hauteurChampPx: 40, espacementLibellePx: 2 },
    ],
    [
      'clé du compte prioritaire',
      {
        'tolvex-form-affichage': { hauteurChampPx: 50, espacementLibellePx: 4 },
        'tolvex-form-affichage-c1': { hauteurChampPx: 52, espacementLibellePx: 12 },
      },
      false,
      { hauteurChampPx: 52, espacementLibellePx: 12 },
    ],
    [
      '44/8 personnalisé gardé au téléphone',
      {
        'tolvex-form-affichage-android': {
          hauteurChampPx: 44,
          espacementLibellePx: 8,
          personnaliseParUtilisateur: true,
        },
      },
      true,
      { hauteurChampPx: 44, espacementLibellePx: 8 },
    ],
  ])('%s', (_cas, initial, telephone, attendu) => {
    expect(lireAffichage(telephone, 'c1', memoire(initial))).toEqual(attendu);
  });

  it('migre au téléphone un 44/8 non personnalisé vers 40/2 sous la clé de base et celle du compte', () => {
    const m = memoire({
      'tolvex-form-affichage-android-c1': {
        hauteurChampPx: 44,
        espacementLibellePx: 8,
        versionSchema: 2,
      },
    });
    expect(lireAffichage(true, 'c1', m)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
    const migre = {
      hauteurChampPx: 40,
      espacementLibellePx: 2,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    };
    expect(m.donnees['tolvex-form-affichage-android']).toEqual(migre);
    expect(m.donnees['tolvex-form-affichage-android-c1']).toEqual(migre);
  });

  it('écrit des valeurs bornées et garde le marquage personnalisé déjà stocké', () => {
    const m = memoire({
      'tolvex-form-affichage-c1': {
        hauteurChampPx: 48,
        espacementLibellePx: 6,
        personnaliseParUtilisateur: true,
      },
    });
    expect(ecrireAffichage({ hauteurChampPx: 60, espacementLibellePx: 3 }, false, 'c1', m)).toEqual(
      { hauteurChampPx: 56, espacementLibellePx: 3 },
    );
    expect(m.donnees['tolvex-form-affichage']).toEqual({
      hauteurChampPx: 56,
      espacementLibellePx: 3,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    });
    expect(m.donnees['tolvex-form-affichage-c1']).toEqual({
      hauteurChampPx: 56,
      espacementLibellePx: 3,
      personnaliseParUtilisateur: true,
      versionSchema: 2,
    });
  });
});
