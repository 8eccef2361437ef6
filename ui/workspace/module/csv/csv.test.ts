import { describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import type { ValeursFiche } from '../../../core/types';
import { celluleCsv, nomFichierCsv, texteCsv, texteModeleCsv } from './csvExport';
import {
  analyserCsv,
  correspondanceColonnes,
  decoderCsv,
  lireEnregistrementsCsv,
  lireNombreImport,
  MESSAGE_CSV_SANS_COLONNE,
  MESSAGE_CSV_VIDE,
  separateurCsv,
  texteColonnesInconnues,
  texteLignesIgnorees,
  valeursLigneCsv,
} from './csvImport';
import { ENTETE_DEMANDES, ligneDemande } from './essai-csv';

const demandes = moduleParId('module1');

/** Valeurs relues d'un fichier, sans ignorée ; échoue sinon. */
function relire(texte: string): ValeursFiche[] {
  const analyse = analyserCsv(texte, demandes);
  if (!analyse.ok) throw new Error(analyse.message);
  expect(analyse.ignorees).toEqual([]);
  return analyse.valeurs;
}

/** Découpe d'une seule ligne. */
const cellules = (ligne: string, separateur: string) =>
  lireEnregistrementsCsv(ligne, separateur)[0]?.cellules;

describe('écriture CSV', () => {
  it.each([
    ['mot', 'mot'],
    ['a;b', '"a;b"'],
    ['dit "oui"', '"dit ""oui"""'],
    ['ligne\nsuite', '"ligne\nsuite"'],
    ['virgule, gardée', 'virgule, gardée'],
    [' marge ', '" marge "'],
    [85000, '85000'],
    [1.5, '1.5'],
    [-2500, '-2500'],
    ['-2500', '-2500'],
    [undefined, ''],
    // Débuts de formule neutralisés par une apostrophe.
    ['=1+1', "'=1+1"],
    ['+242 06 123', "'+242 06 123"],
    ['-x', "'-x"],
    ['@SOMME(A1)', "'@SOMME(A1)"],
    ['\tcmd', "'\tcmd"],
    ['\rcmd', '"\'\rcmd"'],
    ['=A1;B1', '"\'=A1;B1"'],
    ["'=déjà", "''=déjà"],
    ["l'apostrophe", "l'apostrophe"],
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
    expect(lignes[1]).toBe('"D;1";;;;;;85000;;0;;;;;;');
    expect(nomFichierCsv(moduleParId('module2'), new Date(2027, 2, 14, 9, 5, 7))).toBe(
      'module2-14-03-2027-09h05m07.csv',
    );
  });
});

describe('lecture CSV', () => {
  it.each([
    ['a;b;c', ';', ['a', 'b', 'c']],
    ['"a;b";c', ';', ['a;b', 'c']],
    ['" x ""y"" ";z', ';', [' x "y" ', 'z']],
    ['  " x "  ;z', ';', [' x ', 'z']],
    ['a,"b,c",d', ',', ['a', 'b,c', 'd']],
    ['1,5;2,5', ';', ['1,5', '2,5']],
    ['a;;', ';', ['a', '', '']],
    ['pré"fixe;x";y', ';', ['préfixe;x', 'y']],
  ])('découpe %j', (ligne, separateur, attendu) => {
    expect(cellules(ligne, separateur)).toEqual(attendu);
  });

  it('suit les guillemets d’une ligne à l’autre et numérote chaque enregistrement', () => {
    const texte = '\uFEFFa;b\r\n1;"Ligne 1\r\nLigne 2\nLigne 3"\r\n\r\n   \n3;"x"\n4;4';
    expect(
      lireEnregistrementsCsv(texte, ';')
        .filter((e) => !e.blanc)
        .map((e) => [e.numero, e.cellules]),
    ).toEqual([
      [1, ['a', 'b']],
      [2, ['1', 'Ligne 1\r\nLigne 2\nLigne 3']],
      [7, ['3', 'x']],
      [8, ['4', '4']],
    ]);
    expect(separateurCsv('code,statut\nx;y')).toBe(',');
    expect(separateurCsv('\n  \ncode;statut,x')).toBe(';');
  });

  it.each([
    ['85 000', { valeur: 85000 }],
    ['85000,5', { valeur: 85000.5 }],
    ['1\u00a0234', { valeur: 1234 }],
    ['-12', { valeur: -12 }],
    ['', { valeur: '' }],
    ['abc', { erreur: "« abc » n'est pas un nombre" }],
    ['0x10', { erreur: "« 0x10 » n'est pas un nombre" }],
    ['1e5', { erreur: "« 1e5 » n'est pas un nombre" }],
    ['Infinity', { erreur: "« Infinity » n'est pas un nombre" }],
    ['1 000 000 000 000 000 000 000', { erreur: 'valeur au-delà de 9 007 199 254 740 991' }],
  ])('nombre importé %j', (cellule, attendu) => {
    expect(lireNombreImport(cellule)).toEqual(attendu);
  });

  it('correspondance par clé ou libellé, casse ignorée, accents non', () => {
    const champs = correspondanceColonnes(
      ['CODE_DOSSIER', 'statut dossier', 'Categorie visa', 'inconnu'],
      demandes,
    );
    expect(champs.map((c) => c?.cle)).toEqual(['code_dossier', 'statut', undefined, undefined]);
  });

  it('valeurs d’une ligne : nombres, valeur automatique des vides, calculés, dernière colonne gagnante', () => {
    const correspondance = correspondanceColonnes(`${ENTETE_DEMANDES};statut`.split(';'), demandes);
    const cellules = ligneDemande('', 'Paris', '85 000').split(';');
    cellules[7] = '1000';
    const vide = valeursLigneCsv(demandes, [...cellules, 'visa accordé'], correspondance);
    if (!('valeurs' in vide)) throw new Error(vide.raisons.join());
    expect(vide.valeurs.code_dossier).toMatch(/^DOS-\d{4}-\d{4}$/);
    expect(vide.valeurs).toMatchObject({
      montant_attendu: 85000,
      montant_verse: 1000,
      reste_a_payer: 84000,
      // Casse ramenée à l'option de la liste.
      statut: 'Visa accordé',
      est_exemple: false,
    });
    // Ligne courte : les obligatoires manquants la refusent, chacun nommé.
    const courte = valeursLigneCsv(demandes, ['D-9'], correspondance);
    expect('raisons' in courte && courte.raisons).toContain(
      'Le champ « Pays & Consulat » est obligatoire.',
    );
  });

  it.each([
    [
      'frais décimaux',
      { 6: '234 567,9' },
      'Le champ « Frais visa & centre » se saisit en unités entières, sans décimales.',
    ],
    ['réglé négatif', { 7: '-5' }, 'Le champ « Déjà réglé » ne peut pas être négatif.'],
    [
      'statut inventé',
      { 8: 'Statut inventé' },
      '« Statut dossier » : « Statut inventé » ne fait pas partie de la liste (Constitution dossier, RDV biométrie pris, Déposé au consulat, Visa accordé, Complément demandé)',
    ],
    ['obligatoire vide', { 3: '' }, 'Le champ « N° formulaire officiel » est obligatoire.'],
    [
      'date invalide',
      { 4: '31/02/27' },
      "« Date départ prévue » : La date 31/02/2027 n'existe pas dans le calendrier.",
    ],
  ])('refuse la ligne : %s', (_, changements, raison) => {
    const cellules = ligneDemande('D-1', 'Paris', 1000).split(';');
    for (const [i, v] of Object.entries(changements)) cellules[Number(i)] = v;
    const analyse = analyserCsv(`${ENTETE_DEMANDES}\n${cellules.join(';')}`, demandes);
    expect(analyse).toMatchObject({ ok: true, valeurs: [], ignorees: [{ numero: 2, raison }] });
  });

  it.each([
    // Tableur en français : année à deux chiffres, jour et mois d'un chiffre.
    ['28/02/27', { date_depart: '28/02/2027' }],
    ['1/3/2027', { date_depart: '01/03/2027' }],
    ['2027-03-01', { date_depart: '01/03/2027' }],
    ['12,00', { montant_attendu: 12 }],
  ])('accepte %j', (cellule, attendu) => {
    const cellules = ligneDemande('D-1', 'Paris', 1000).split(';');
    if ('date_depart' in attendu) cellules[4] = cellule;
    else cellules[6] = cellule;
    const analyse = analyserCsv(`${ENTETE_DEMANDES}\n${cellules.join(';')}`, demandes);
    expect(analyse).toMatchObject({ ok: true, ignorees: [], valeurs: [attendu] });
  });

  it.each(['module1', 'module2', 'module3', 'module4', 'module5'])(
    'le modèle CSV de %s se relit sans ligne écartée',
    (id) => {
      const module = moduleParId(id);
      const analyse = analyserCsv(texteModeleCsv(module), module);
      expect(analyse).toMatchObject({ ok: true, ignorees: [], inconnues: [] });
      expect(analyse.ok && analyse.valeurs).toHaveLength(1);
    },
  );

  it('accents et casse ramenés à l’option, colonnes inconnues nommées', () => {
    const entete = `${ENTETE_DEMANDES};Remarque interne;;Catégorie visa`;
    const analyse = analyserCsv(
      `${entete}\n${ligneDemande('D-1', 'Paris', 1)};x;;ETATS-UNIS B1/B2 (ds-160)`,
      demandes,
    );
    expect(analyse).toMatchObject({
      ok: true,
      inconnues: ['Remarque interne'],
      valeurs: [{ type_visa: 'États-Unis B1/B2 (DS-160)' }],
    });
    expect(texteColonnesInconnues(['Remarque interne', 'X'])).toBe(
      'Colonne(s) non reconnue(s), ignorée(s) : « Remarque interne », « X ».',
    );
  });

  it('export puis relecture redonne exactement chaque valeur stockée', () => {
    const requis = {
      type_visa: 'Asie (Chine / Japon / Dubaï)',
      numero_formulaire: 'F-1',
      date_depart: '18/02/2027',
      duree_jours: 1,
      montant_attendu: 1,
      montant_verse: 0,
      statut: 'Déposé au consulat',
    };
    const fiches = [
      {
        ...requis,
        code_dossier: 'D-1',
        destination_consulat: 'Paris; "TLS"',
        type_visa: 'Canada / Royaume-Uni',
        date_depart: '18/02/2027',
        duree_jours: 21,
        montant_attendu: 1500,
        montant_verse: 500,
        statut: 'Visa accordé',
        observations: 'Ligne 1\nLigne 2\r\n\n"Ligne 4"; fin',
      },
      {
        ...requis,
        code_dossier: '=HYPERLINK("http://x")',
        destination_consulat: '  marges  ',
        numero_formulaire: "'=déjà neutralisé",
        montant_attendu: 0,
        observations: '\tcommence par une tabulation',
      },
      {
        ...requis,
        code_dossier: '-D-3',
        destination_consulat: '+242 06 123 45 67',
        numero_formulaire: '@formulaire',
        duree_jours: 3,
        montant_attendu: 9007199254740991,
        observations: "l'apostrophe, au milieu",
      },
    ];
    const relues = relire(texteCsv(demandes, fiches));
    expect(relues).toMatchObject(fiches);
  });
});

describe('fichiers inutilisables et lignes écartées', () => {
  const entete =
    'Code dossier;Pays & Consulat;Date départ prévue;Frais visa & centre;Catégorie visa;N° formulaire officiel;Durée séjour (j);Déjà réglé;Statut dossier';
  const suite = ';Canada / Royaume-Uni;F-1;21;0;Visa accordé';

  it.each([
    ['', MESSAGE_CSV_VIDE],
    ['\uFEFF\r\n  \r\n', MESSAGE_CSV_VIDE],
    [entete, MESSAGE_CSV_VIDE],
    ['colonne;inconnue\nx;y', MESSAGE_CSV_SANS_COLONNE],
    [
      `${entete}\nD-1;"Paris\nD-2;Lyon`,
      'Impossible de lire ce fichier CSV : guillemet ouvert à la ligne 2 et jamais refermé.',
    ],
  ])('%j est refusé', (texte, message) => {
    expect(analyserCsv(texte, demandes)).toEqual({ ok: false, message });
  });

  it('écarte lignes vides, nombres et dates invalides, avec leur numéro, et garde le reste', () => {
    const texte = [
      entete,
      `D-1;Paris;18/02/2027;85 000${suite}`,
      ';;;',
      '"";"";;',
      `D-2;Lyon;31/02/2026;1000${suite}`,
      `D-3;Rome;;0x10${suite}`,
      '',
      `D-4;Oslo;01/13/2026;1e5${suite}`,
      'D-5;"Multi',
      `ligne";;0${suite}`,
    ].join('\r\n');
    const analyse = analyserCsv(texte, demandes);
    if (!analyse.ok) throw new Error(analyse.message);
    expect(analyse.valeurs.map((v) => [v.code_dossier, v.destination_consulat])).toEqual([
      ['D-1', 'Paris'],
      ['D-5', 'Multi\r\nligne'],
    ]);
    expect(analyse.ignorees).toEqual([
      { numero: 3, raison: 'ligne vide' },
      { numero: 4, raison: 'ligne vide' },
      {
        numero: 5,
        raison: "« Date départ prévue » : La date 31/02/2026 n'existe pas dans le calendrier.",
      },
      { numero: 6, raison: "« Frais visa & centre » : « 0x10 » n'est pas un nombre" },
      {
        numero: 8,
        raison:
          "« Date départ prévue » : Le mois doit être compris entre 01 et 12. ; « Frais visa & centre » : « 1e5 » n'est pas un nombre",
      },
    ]);
    expect(texteLignesIgnorees(analyse.ignorees.slice(0, 2))).toBe(
      '2 ligne(s) ignorée(s) : ligne 3 (ligne vide), ligne 4 (ligne vide).',
    );
    const nombreuses = Array.from({ length: 12 }, (_, i) => ({
      numero: i + 2,
      raison: 'ligne vide',
    }));
    expect(texteLignesIgnorees(nombreuses)).toMatch(/ligne 11 \(ligne vide\), et 2 autre\(s\)\.$/);
  });

  it('lit en Windows-1252 les octets qui ne sont pas de l’UTF-8', () => {
    const latin1 = Uint8Array.from([
      ...new TextEncoder().encode('Code dossier;Date d'),
      0xe9, // é
      ...new TextEncoder().encode('part pr'),
      0xe9,
      ...new TextEncoder().encode('vue\r\nD-1;18/02/2027'),
    ]);
    expect(decoderCsv(latin1)).toEqual({
      texte: 'Code dossier;Date départ prévue\r\nD-1;18/02/2027',
      windows1252: true,
    });
    const utf8 = new TextEncoder().encode('\uFEFFDate départ prévue');
    expect(decoderCsv(utf8)).toEqual({ texte: 'Date départ prévue', windows1252: false });
  });
});
