import { describe, expect, it } from 'vitest';
import {
  MESSAGE_DATE_OBLIGATOIRE,
  dateDuJour,
  isoVersDateFr,
  masquerSaisieDate,
  segmentSaisieDate,
  validerDateFr,
  validerSaisieDate,
} from './dates';

const MOIS = 'Le mois doit être compris entre 01 et 12.';
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const inexistante = (d: string) => `La date ${d} n'existe pas dans le calendrier.`;

describe('validerDateFr', () => {
  it.each([
    ['20/11/2026', { valide: true, iso: '2026-11-20' }],
    ['  29/02/2028 ', { valide: true, iso: '2028-02-29' }],
    ['29/02/2027', { valide: false, erreur: inexistante('29/02/2027') }],
    ['31/02/2026', { valide: false, erreur: inexistante('31/02/2026') }],
    ['31/04/2026', { valide: false, erreur: inexistante('31/04/2026') }],
    ['00/05/2026', { valide: false, erreur: inexistante('00/05/2026') }],
    ['15/13/2026', { valide: false, erreur: MOIS }],
    ['01/01/1899', { valide: false, erreur: ANNEE }],
    ['01/01/2101', { valide: false, erreur: ANNEE }],
    ['1/1/2026', { valide: false, erreur: FORMAT }],
    ['2026-11-20', { valide: false, erreur: FORMAT }],
    ['', { valide: false, erreur: FORMAT }],
  ])('%s', (texte, attendu) => {
    expect(validerDateFr(texte)).toEqual(attendu);
  });
});

describe('validerSaisieDate', () => {
  it.each([
    ['', true, { valide: false, erreur: MESSAGE_DATE_OBLIGATOIRE }],
    ['  ', false, { valide: true }],
    ['32', false, { valide: false, erreur: JOUR }],
    ['00', false, { valide: true }],
    ['15/1', false, { valide: true }],
    ['15/13', false, { valide: false, erreur: MOIS }],
    ['00/05/2026', false, { valide: false, erreur: inexistante('00/05/2026') }],
    ['20/11/202', true, { valide: true }],
    ['20/11/2026', true, { valide: true, iso: '2026-11-20' }],
  ])('%j (obligatoire %s)', (texte, obligatoire, attendu) => {
    expect(validerSaisieDate(texte, obligatoire)).toEqual(attendu);
  });
});

describe('masquerSaisieDate', () => {
  it('forme la date chiffre après chiffre', () => {
    const vus: string[] = [];
    let texte = '';
    for (const chiffre of '20112026') {
      texte = masquerSaisieDate(texte + chiffre);
      vus.push(texte);
    }
    expect(vus).toEqual([
      '2',
      '20',
      '20/1',
      '20/11',
      '20/11/2',
      '20/11/20',
      '20/11/202',
      '20/11/2026',
    ]);
  });

  it('reconnaît une date ISO tapée touche à touche', () => {
    let texte = '';
    const vus: string[] = [];
    for (const touche of '2026-12-20') {
      texte = masquerSaisieDate(texte + touche);
      vus.push(texte);
      // L'année en cours de frappe n'est jamais lue comme un jour ou un mois.
      if (texte.includes('-')) expect(validerSaisieDate(texte, true)).toEqual({ valide: true });
    }
    expect(vus.slice(3)).toEqual([
      '20/26',
      '2026-',
      '2026-1',
      '2026-12',
      '2026-12-',
      '2026-12-2',
      '20/12/2026',
    ]);
  });

  it.each([
    ['20/', '20'],
    ['20/11/20261', '20/11/2026'],
    ['2026-11-20', '20/11/2026'],
    [' 2026-11-20T08:00:00Z ', '20/11/2026'],
    ['ab', ''],
  ])('%j donne %j', (texte, attendu) => {
    expect(masquerSaisieDate(texte)).toBe(attendu);
  });
});

describe('conversions et sélection', () => {
  it.each([
    ['2026-11-20', '20/11/2026'],
    ['2026-11-20T10:11:12.000Z', '20/11/2026'],
    ['20/11/2026', '20/11/2026'],
    ['n/a', 'n/a'],
  ])('isoVersDateFr %j', (texte, attendu) => {
    expect(isoVersDateFr(texte)).toBe(attendu);
  });

  it('dateDuJour suit l’heure locale', () => {
    expect(dateDuJour(new Date(2027, 0, 5, 23, 59))).toBe('05/01/2027');
  });

  it.each([
    [0, { debut: 0, fin: 2 }],
    [2, { debut: 0, fin: 2 }],
    [3, { debut: 3, fin: 5 }],
    [5, { debut: 3, fin: 5 }],
    [6, { debut: 6, fin: 10 }],
    [10, { debut: 6, fin: 10 }],
  ])('segment sous le curseur %i', (position, attendu) => {
    expect(segmentSaisieDate(position)).toEqual(attendu);
  });
});
