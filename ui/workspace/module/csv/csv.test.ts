import { describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import { celluleCsv, nomFichierCsv, texteCsv } from './csvExport';
import {
  correspondanceColonnes,
  decouperLigneCsv,
  lignesCsv,
  lireNombreImport,
  separateurCsv,
  valeursLigneCsv,
} from './csvImport';

const demandes = moduleParId('module1');

describe('écriture CSV', () => {
  it.each([
    ['mot', 'mot'],
    ['a;b', '"a;b"'],
    ['dit "oui"', '"dit ""oui"""'],
    ['ligne\nsuite', '"ligne\nsuite"'],
    ['virgule, gardée', 'virgule, gardée'],
    [85000, '85000'],
    [1.5, '1.5'],
    [undefined, ''],
  ])('cellule %j', (valeur, attendu) => {
    expect(celluleCsv(valeur)).toBe(attendu);
  });

  it('BOM, en-tête des libellés, CRLF sans fin de ligne finale, métadonnées exclues', () => {
    const texte = texteCsv(demandes, [
      { id: 'x', code_dossier: 'D;1', montant_attendu: 85000, reste_a_payer: 0, est_exemple: true },
    ]);
    expect(texte.startsWith('\uFEFFCode dossier;Pays & Consulat;Catégorie visa;')).toBe(true);
    const lignes = texte.slice(1).split('\r\n');
    expect(lignes).toHaveLength(2);
    expect(lignes[1]).toBe('"D;1";;;;;;85000;;0;;');
    expect(nomFichierCsv(moduleParId('module2'), '14/03/2027')).toBe('module2-14-03-2027.csv');
  });
});

describe('lecture CSV', () => {
  it.each([
    ['a;b;c', ';', ['a', 'b', 'c']],
    ['"a;b";c', ';', ['a;b', 'c']],
    ['" x ""y"" ";z', ';', ['x "y"', 'z']],
    ['a,"b,c",d', ',', ['a', 'b,c', 'd']],
    ['1,5;2,5', ';', ['1,5', '2,5']],
    ['a;;', ';', ['a', '', '']],
    ['pré"fixe;x', ';', ['préfixe;x']],
  ])('découpe %j', (ligne, separateur, attendu) => {
    expect(decouperLigneCsv(ligne, separateur)).toEqual(attendu);
  });

  it('lignes : BOM ôté, CRLF ou LF, lignes blanches écartées ; séparateur de l’en-tête', () => {
    expect(lignesCsv('\uFEFFa;b\r\n1;2\n   \n\r\n3;4')).toEqual(['a;b', '1;2', '3;4']);
    expect(separateurCsv('code,statut')).toBe(',');
    expect(separateurCsv('code;statut,x')).toBe(';');
  });

  it.each([
    ['85 000', 85000],
    ['85000,5', 85000.5],
    ['1\u00a0234', 1234],
    ['abc', 0],
    ['', 0],
    ['-12', -12],
  ])('nombre importé %j', (cellule, attendu) => {
    expect(lireNombreImport(cellule)).toBe(attendu);
  });

  it('correspondance par clé ou libellé, casse ignorée, accents non', () => {
    const champs = correspondanceColonnes(
      ['CODE_DOSSIER', 'statut dossier', 'Categorie visa', 'inconnu'],
      demandes,
    );
    expect(champs.map((c) => c?.cle)).toEqual(['code_dossier', 'statut', undefined, undefined]);
  });

  it('valeurs d’une ligne : nombres, valeur automatique des vides, calculés, dernière colonne gagnante', () => {
    const correspondance = correspondanceColonnes(
      ['code_dossier', 'Frais visa & centre', 'Déjà réglé', 'Statut dossier', 'statut'],
      demandes,
    );
    const vide = valeursLigneCsv(
      demandes,
      ['', '85 000', '1000,5', 'Annulée', 'Visa accordé'],
      correspondance,
    );
    expect(vide.code_dossier).toMatch(/^DOS-\d{4}-\d{4}$/);
    expect(vide).toMatchObject({
      montant_attendu: 85000,
      montant_verse: 1000.5,
      reste_a_payer: 83999.5,
      statut: 'Visa accordé',
      est_exemple: false,
    });
    // Colonne absente du fichier : la date prend sa valeur automatique, la date du jour.
    expect(vide.date_depart).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    const courte = valeursLigneCsv(demandes, ['D-9'], correspondance);
    expect(courte).toMatchObject({ code_dossier: 'D-9', reste_a_payer: 0 });
    expect(courte.montant_attendu).toBeUndefined();
  });

  it('export puis relecture redonne les valeurs', () => {
    const fiche = {
      code_dossier: 'D-1',
      destination_consulat: 'Paris; "TLS"',
      type_visa: 'Canada / Royaume-Uni',
      montant_attendu: 1500,
      montant_verse: 500,
      statut: 'Visa accordé',
      observations: 'a, b',
    };
    const [entete, ligne] = lignesCsv(texteCsv(demandes, [fiche]));
    const correspondance = correspondanceColonnes(
      decouperLigneCsv(entete!, separateurCsv(entete!)),
      demandes,
    );
    expect(valeursLigneCsv(demandes, decouperLigneCsv(ligne!, ';'), correspondance)).toMatchObject({
      ...fiche,
      reste_a_payer: 1000,
    });
  });
});
