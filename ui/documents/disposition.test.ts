import { describe, expect, it } from 'vitest';
import {
  alignementParDefaut,
  appliquerChangement,
  assainirDisposition,
  dispositionParDefaut,
  margeHorizontalePdf,
  nombreReglages,
  resoudreCellule,
} from './disposition';

describe('préférences de mise en page', () => {
  it.each([
    ['non objet', 'x', dispositionParDefaut()],
    [
      'densité inconnue, h vertical retiré avec son entrée',
      { densiteGlobale: 'large', colonnes: { a: { h: 'top' }, b: { v: 'bottom', x: 1 } } },
      { densiteGlobale: 'normal', colonnes: { b: { v: 'bottom' } }, cellules: {} },
    ],
    [
      'cellule non objet comptée vide',
      { densiteGlobale: 'compact', cellules: { 'r::c': 'left', 'r::d': { pad: 'confort' } } },
      { densiteGlobale: 'compact', colonnes: {}, cellules: { 'r::d': { pad: 'confort' } } },
    ],
  ])('assainit : %s', (_cas, brut, attendu) => {
    expect(assainirDisposition(brut)).toEqual(attendu);
  });

  it.each([
    ['montant_attendu', 'montant', 'right'],
    ['duree_jours', 'entier', 'right'],
    ['reste_a_payer', 'calcule', 'right'],
    ['code_dossier', 'texte', 'center'],
    ['reference_mvt', 'texte', 'center'],
    ['date_depart', 'date', 'center'],
    ['statut', 'statut', 'center'],
    ['destination_consulat', 'texte', 'left'],
    ['frais_divers', 'texte', 'right'],
    ['type_mouvement', 'select', 'left'],
  ] as const)('alignement par défaut de %s (%s) : %s', (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });

  it('cellule à droite puis colonne centrée : la cellule reste à droite', () => {
    let d = dispositionParDefaut();
    d = appliquerChangement(
      d,
      { ligneId: 'r1', colonne: 'designation', portee: 'cellule' },
      { h: 'right' },
    )!;
    d = appliquerChangement(
      d,
      { ligneId: 'r2', colonne: 'designation', portee: 'colonne' },
      { h: 'center' },
    )!;
    expect(resoudreCellule(d, 'r1', 'designation', 'texte').h).toBe('right');
    expect(resoudreCellule(d, 'r3', 'designation', 'texte')).toEqual({
      h: 'center',
      v: 'middle',
      pad: 'normal',
    });
    expect(nombreReglages(d)).toBe(2);
  });

  it('sans cellule choisie : seule la marge change la densité, compte +1', () => {
    const d = dispositionParDefaut();
    expect(appliquerChangement(d, null, { h: 'right' })).toBeNull();
    const confort = appliquerChangement(d, null, { pad: 'confort' })!;
    expect(confort.densiteGlobale).toBe('confort');
    expect(nombreReglages(confort)).toBe(1);
    expect(resoudreCellule(confort, 'x', 'designation', 'texte').pad).toBe('confort');
  });

  it.each([
    ['compact', true, 3.5],
    ['normal', true, 4.5],
    ['confort', true, 7],
    ['normal', false, 5],
  ] as const)('marge horizontale PDF %s (portrait %s) : %d pt', (densite, portrait, marge) => {
    expect(margeHorizontalePdf(densite, portrait)).toBe(marge);
  });
});
