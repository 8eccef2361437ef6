import { describe, expect, it } from 'vitest';
import {
  formaterMontant,
  formaterSaisieNombre,
  horsLimites,
  lireNombre,
  lireNombreStrict,
} from './nombres';

describe('lireNombre', () => {
  it.each([
    ['1 234 567', 1234567],
    ['1\u00a0234\u202f567', 1234567],
    // La virgule décimale n'est jamais repliée dans les chiffres.
    ['12,5', 12.5],
    ['234 567,9', 234567.9],
    ['234 567,00', 234567],
    ['-2 500', -2500],
    ['abc', ''],
    ['-', ''],
    ['-.', ''],
    ['.', ''],
    ['1-2', ''],
    ['1.2.3', ''],
    ['', ''],
  ])('%j lit %j', (texte, attendu) => {
    expect(lireNombre(texte)).toBe(attendu);
  });
});

describe('formaterSaisieNombre', () => {
  it.each([
    [1234567, 'montant', false, '1 234 567'],
    ['1234567', 'entier', true, '1234567'],
    [2200000.9, 'entier', false, '2\u202f200\u202f000,9'],
    [234567.9, 'montant', false, '234\u202f567,9'],
    [-2500, 'montant', false, '-2 500'],
    ['12,5', 'decimal', false, '12,5'],
    [1234.56789, 'decimal', false, '1\u202f234,5679'],
    ['n/a', 'montant', false, 'n/a'],
    ['0x10', 'montant', false, '0x10'],
    ['1e5', 'entier', false, '1e5'],
    ['Infinity', 'montant', false, 'Infinity'],
    ['+12', 'montant', false, '12'],
    ['1 234,5', 'decimal', false, '1\u202f234,5'],
    ['1,2,3', 'decimal', false, '1,2,3'],
    ['1.234,5', 'decimal', false, '1.234,5'],
    ['- 5', 'montant', false, '-5'],
    ['5-', 'montant', false, '5-'],
    [1e21, 'montant', false, '1e+21'],
    ['', 'montant', false, ''],
    [undefined, 'montant', false, ''],
  ] as const)('%j (%s, édition %s) affiche %j', (valeur, type, enEdition, attendu) => {
    expect(formaterSaisieNombre(valeur, type, enEdition)).toBe(attendu);
  });
});

describe('formaterMontant', () => {
  it.each([
    [85000, undefined, '85 000 FCFA'],
    [1234567.5, undefined, '1 234 568 FCFA'],
    ['', undefined, '0 FCFA'],
    [null, undefined, '0 FCFA'],
    ['n/a', undefined, '0 FCFA'],
    [-2500, 'CDF', '-2 500 CDF'],
    [-0.4, undefined, '0 FCFA'],
    ['2 200 000', undefined, '2 200 000 FCFA'],
    [0, undefined, '0 FCFA'],
    [999, undefined, '999 FCFA'],
    [1000, undefined, '1 000 FCFA'],
    [-100000, undefined, '-100 000 FCFA'],
    [Number.MAX_SAFE_INTEGER, undefined, '9 007 199 254 740 991 FCFA'],
    [1e21, undefined, '1e+21 FCFA'],
    [-123456789012345680000, undefined, '-123 456 789 012 345 680 000 FCFA'],
  ])('%j en %s', (valeur, devise, attendu) => {
    expect(formaterMontant(valeur, devise)).toBe(attendu);
  });
});

describe('lireNombreStrict', () => {
  it.each([
    ['85 000', 85000],
    ['85000,5', 85000.5],
    ['85000.5', 85000.5],
    ['-12', -12],
    ['+12', 12],
    [',5', 0.5],
    ['0x10', Number.NaN],
    ['1e5', Number.NaN],
    ['Infinity', Number.NaN],
    ['1,2,3', Number.NaN],
    ['--1', Number.NaN],
    ['', Number.NaN],
    ['-', Number.NaN],
  ])('%j lit %d', (texte, attendu) => {
    expect(lireNombreStrict(texte)).toBe(attendu);
  });

  it('borne les entiers exacts', () => {
    expect(horsLimites(Number.MAX_SAFE_INTEGER)).toBe(false);
    expect(horsLimites(-Number.MAX_SAFE_INTEGER)).toBe(false);
    expect(horsLimites(Number.MAX_SAFE_INTEGER + 2)).toBe(true);
    expect(horsLimites(1e21)).toBe(true);
  });
});
