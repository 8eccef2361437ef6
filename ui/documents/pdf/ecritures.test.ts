// Arabe et émojis dans de vrais PDF relus par poppler : caractères présents et dans l'ordre
// logique, police arabe embarquée seulement quand il le faut, caractères introuvables relevés.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../../core/structure';
import type { DonneesDocument } from '../donnees';
import { installerPoliceArabe, marquerEmojis, segmentsVisuels } from './ecritures';
import { NOTO_NASKH_ARABE } from './police-arabe';
import { paginationPdf, rendrePdf } from './rendu';
import { rendreTitre } from './titre';

const dossier = mkdtempSync(join(tmpdir(), 'tolvex-ecritures-'));
const poppler = (outil: string, ...args: string[]) =>
  execFileSync(outil, args, { encoding: 'utf8' });

function document(lignes: string[][], titre = 'Demandeurs'): DonneesDocument {
  return {
    titre,
    dateDocument: '14/03/2027',
    structure: { ...STRUCTURE_DEFAUT },
    entetes: ['Nom', 'Destination'],
    lignes,
    signable: false,
    orientation: 'portrait',
    type: 'liste',
  };
}

/**
 * Texte relu, formes de présentation ramenées aux lettres (NFKC), sans les marques
 * d'enchâssement bidirectionnel que pdftotext pose autour de l'arabe, blancs réduits.
 */
function relu(chemin: string): string {
  return poppler('pdftotext', chemin, '-')
    .normalize('NFKC')
    .replace(/[\u202A-\u202E]/g, '')
    .replace(/\s+/g, ' ');
}

describe('écritures des PDF', { timeout: 60_000 }, () => {
  it.each([
    ['drapeau', 'France 🇫🇷 — Consulat 😀', 'France [FR] — Consulat [émoji]'],
    ['famille et peau', 'Équipe 👨‍👩‍👧 👍🏽 ok', 'Équipe [émoji] [émoji] ok'],
    ['cœur en image', 'Merci ❤️ !', 'Merci [émoji] !'],
    ['signes de texte gardés', 'Dakar – 12 € © Visa™ ®', 'Dakar – 12 € © Visa™ ®'],
  ])('émojis marqués : %s', (_cas, texte, attendu) => {
    expect(marquerEmojis(texte)).toBe(attendu);
  });

  it('segments : arabe mis en formes puis inversé, paragraphe arabe de droite à gauche', () => {
    const formes = (t: string) => `<${t}>`;
    expect(segmentsVisuels('AR-محمد', formes)).toEqual([
      { texte: 'AR-', arabe: false },
      { texte: '>دمحم<', arabe: true },
    ]);
    expect(segmentsVisuels('عبد 12', formes)).toEqual([
      { texte: ' 12', arabe: false },
      { texte: '>دبع<', arabe: true },
    ]);
  });

  it('arabe, mélange et émojis relus dans l’ordre ; police arabe seulement si besoin', () => {
    const textes = [
      ['AR-محمد', 'France 🇫🇷 — Consulat 😀'],
      ['عبد الله بن محمد', 'Fatima Zahra فاطمة 😀'],
      ['لا إله', `${'Note longue '.repeat(60)}مكتب الرباط`],
    ];
    installerPoliceArabe(NOTO_NASKH_ARABE);
    const avec = join(dossier, 'arabe.pdf');
    writeFileSync(avec, rendrePdf(document(textes)).octets);
    const texte = relu(avec);
    for (const attendu of [
      'AR-محمد',
      'عبد الله بن محمد',
      'France [FR] — Consulat [émoji]',
      'مكتب الرباط',
      'لا إله',
    ])
      expect(texte).toContain(attendu);
    // pdftotext range le crochet neutre qui suit l'arabe avec lui ; l'ordre des mots reste.
    expect(texte).toMatch(/Fatima Zahra \[? ?فاطمة ?\[?émoji\]/);
    expect(poppler('pdffonts', avec)).toMatch(
      /NotoNaskhArabic\S*\s+CID TrueType\s+Identity-H\s+yes/,
    );
    expect(paginationPdf(document(textes)).absents).toEqual([]);
    poppler('pdftoppm', '-png', '-r', '80', '-f', '1', '-l', '1', avec, join(dossier, 'arabe'));

    const sans = join(dossier, 'latin.pdf');
    writeFileSync(sans, rendrePdf(document([['Awa Diallo', 'Dakar']])).octets);
    expect(poppler('pdffonts', sans)).not.toContain('Naskh');
  });

  it('certificat au nom arabe et émoji : nom entier imprimé', () => {
    installerPoliceArabe(NOTO_NASKH_ARABE);
    const chemin = join(dossier, 'certificat.pdf');
    writeFileSync(
      chemin,
      rendreTitre(
        {
          typeTitre: 'diplome',
          apprenant: 'Fatima Zahra فاطمة 😀',
          dateReussite: '01/02/2027',
          dateDelivrance: '01/02/2027',
          reference: 'DIPL-KRN-1234',
        },
        {},
      ).octets,
    );
    // Texte posé hors tableau (nom, déclaration) : l'arabe dessiné dans l'ordre visuel se relit
    // dans l'ordre logique ; jsPDF le réinversait, lettres à rebours sur la page.
    const texte = relu(chemin);
    expect(texte).toMatch(/Décerné à Fatima Zahra \[? ?فاطمة ?\[?émoji\]/);
    expect(texte).toMatch(/certifie que Fatima Zahra \[? ?فاطمة ?\[?émoji\]/);
    expect(poppler('pdffonts', chemin)).toContain('NotoNaskhArabic');
  });

  it('écriture sans police (chinois, devanagari) : relevée pour le visualiseur', () => {
    expect(paginationPdf(document([['王伟', 'नमस्ते']])).absents).toEqual(
      expect.arrayContaining(['王', '伟', 'न']),
    );
  });
});
