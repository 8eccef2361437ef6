// PDF réels lus par poppler-utils : format et nombre de pages, polices embarquées, texte.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { moduleParId } from '../../core/catalogue';
import type { ValeursFiche } from '../../core/types';
import { STRUCTURE_DEFAUT } from '../../core/structure';
import { dispositionParDefaut } from '../disposition';
import { type DonneesDocument, donneesFiche, donneesListe, donneesVierge } from '../donnees';
import { GEOMETRIES } from '../orientation';
import { paginationPdf, rendrePdf } from './rendu';
import { rendreTitre } from './titre';

const dossier = mkdtempSync(join(tmpdir(), 'tolvex-pdf-'));
const ctx = { structure: { ...STRUCTURE_DEFAUT }, devise: 'FCFA', dateDocument: '14/03/2027' };
const demandes = moduleParId('module1');

function ecrire(nom: string, octets: Uint8Array): string {
  const chemin = join(dossier, nom);
  writeFileSync(chemin, octets);
  return chemin;
}

const poppler = (outil: string, ...args: string[]) =>
  execFileSync(outil, args, { encoding: 'utf8' });

interface Mot {
  page: number;
  texte: string;
  x1: number;
  x2: number;
  y1: number;
}

/** Mots de chaque page avec leur boîte, lus par pdftotext. */
function mots(chemin: string): Mot[] {
  const xml = poppler('pdftotext', '-bbox', chemin, '-');
  const liste: Mot[] = [];
  let page = 0;
  for (const l of xml.split('\n')) {
    if (l.includes('<page ')) page += 1;
    const m = /xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</.exec(l);
    if (m) liste.push({ page, x1: +m[1], y1: +m[2], x2: +m[3], texte: m[4] });
  }
  return liste;
}

/**
 * Mots du tableau sortis de leur cellule (marges intérieures comprises) : chaque mot situé entre
 * l'en-tête du tableau et `fin` doit tenir dans la colonne qui contient son milieu.
 */
function motsHorsCellule(d: DonneesDocument, chemin: string, debut: string, fin: RegExp): Mot[] {
  const g = GEOMETRIES[d.orientation];
  const W = g.largeurUtilePt;
  const largeurs =
    d.largeursColonnes?.length === d.entetes.length
      ? d.largeursColonnes.map((p) => (Number.parseFloat(p) / 100) * W)
      : d.entetes.map(() => W / d.entetes.length);
  const bords = [g.margePt];
  for (const l of largeurs) bords.push(bords[bords.length - 1] + l);
  const pad = d.orientation === 'portrait' ? 4.5 : 5;
  const tous = mots(chemin);
  const dehors: Mot[] = [];
  for (let page = 1; page <= Math.max(...tous.map((m) => m.page)); page += 1) {
    const surPage = tous.filter((m) => m.page === page);
    const haut = surPage.find((m) => m.texte === debut)?.y1 ?? Infinity;
    const bas = surPage.find((m) => fin.test(m.texte) && m.y1 > haut)?.y1 ?? Infinity;
    for (const m of surPage.filter((x) => x.y1 >= haut - 1 && x.y1 < bas)) {
      const milieu = (m.x1 + m.x2) / 2;
      const c = bords.findIndex((b, i) => i > 0 && milieu < b);
      if (c < 1 || m.x1 < bords[c - 1] + pad - 0.5 || m.x2 > bords[c] - pad + 0.5) dehors.push(m);
    }
  }
  return dehors;
}

const fiches: ValeursFiche[] = Array.from({ length: 60 }, (_, i) => ({
  id: `id-${i}`,
  code_dossier: `DOS-${String(i + 1).padStart(3, '0')}`,
  // Deux textes longs : des lignes de hauteurs différentes.
  destination_consulat:
    i % 30 === 0 ? `Consulat général de France à Brazzaville, guichet ${i}` : `Dakar ${i}`,
  type_visa: 'Affaires / Conférence',
  numero_formulaire: `F-${i}`,
  date_depart: '02/01/2027',
  duree_jours: 15,
  montant_attendu: 1000,
  montant_verse: 250,
  reste_a_payer: 750,
  statut: 'En cours',
}));

// Machine partagée : la mise en page de 60 lignes peut prendre plusieurs secondes sous charge.
describe('PDF A4 réel', { timeout: 60_000 }, () => {
  it('liste de 60 fiches en portrait : en-tête répété, pages numérotées, totaux une fois, aucune ligne coupée', () => {
    const d = donneesListe(
      demandes,
      fiches,
      'État — Demandes',
      'portrait',
      dispositionParDefaut(),
      ctx,
    );
    const chemin = ecrire('liste-60.pdf', rendrePdf(d).octets);
    const info = poppler('pdfinfo', chemin);
    expect(info).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
    const pages = Number(/Pages:\s+(\d+)/.exec(info)?.[1]);
    expect(pages).toBe(2);

    const polices = poppler('pdffonts', chemin);
    for (const nom of ['Roboto-Regular', 'Roboto-Medium'])
      expect(polices).toMatch(new RegExp(`${nom}\\s+CID TrueType\\s+Identity-H\\s+yes`));

    const textes = Array.from({ length: pages }, (_, p) =>
      poppler('pdftotext', '-layout', '-f', String(p + 1), '-l', String(p + 1), chemin, '-'),
    );
    expect(textes[1]).toMatch(/Code dossier\s+Pays & Consulat\s+Catégorie visa/);
    // En-tête compact au-dessus du tableau des pages suivantes : organisation, titre, date.
    expect(textes[1]).toMatch(/^\s*Mon Entreprise\s+ÉTAT — DEMANDES\s+Date : 14\/03\/2027\n/);
    expect(textes[0]).not.toMatch(/^\s*Mon Entreprise\s+ÉTAT/);
    expect(textes[pages - 1]).toContain(`A4 Portrait · Page 2 sur 2`);
    expect(textes[0]).toContain(`A4 Portrait · Page 1 sur 2`);
    const tout = textes.join('\n');
    expect(tout.match(/TOTAL \(60\)/g)).toHaveLength(1);
    expect(textes[pages - 1]).toContain('TOTAL (60)');
    expect(tout).toContain('60 000 FCFA');
    // Le découpage rendu au visualiseur est celui du PDF : chaque ligne sur sa page.
    const { debuts, absents } = paginationPdf(d);
    expect(absents).toEqual([]);
    expect(debuts).toHaveLength(pages);
    fiches.forEach((f, i) => {
      const p = debuts.findLastIndex((debut) => debut <= i);
      expect(textes[p], String(f.code_dossier)).toContain(String(f.code_dossier));
    });
    // Chaque ligne tient sur une page : son code et la fin de sa destination y sont ensemble.
    for (const f of fiches) {
      const page = textes.filter((t) => t.includes(String(f.code_dossier)));
      expect(page, String(f.code_dossier)).toHaveLength(1);
      const fin = String(f.destination_consulat).split(' ').at(-1) ?? '';
      expect(page[0]).toContain(fin);
    }
    // Image de la page 2, regardée pendant la mise au point.
    poppler('pdftoppm', '-png', '-r', '60', '-f', '2', '-l', '2', chemin, join(dossier, 'page'));
  });

  it('textes coupés dans leur cellule, marges comprises : liste, fiche, fiche vierge', () => {
    const budget = moduleParId('module5');
    const note = `${'Passeport biométrique, relevés bancaires et attestation. '.repeat(88)}fin`;
    const mot = 'Consulatgénéraldefranceàbrazzavilleguichetnuméro12345678901234567890';
    const cas: [string, DonneesDocument, string][] = [
      [
        // Colonnes étroites, texte aligné à droite et mot plus long que la colonne.
        'budget',
        donneesListe(
          budget,
          [
            ...budget.exemples.map((f, i) => ({ ...f, id: `ex-${i}` })),
            {
              id: 'long',
              reference_mvt: 'CAI-9',
              designation: mot,
              poste_visa: note.slice(0, 300),
            },
          ],
          'Budget',
          'landscape',
          {
            densiteGlobale: 'normal',
            colonnes: { designation: { h: 'right' }, poste_visa: { h: 'center' } },
            cellules: {},
          },
          ctx,
        ),
        'Réf.',
      ],
      [
        'fiche',
        donneesFiche(demandes, { ...fiches[0], observations: note }, 'portrait', ctx),
        'Rubrique',
      ],
      ['vierge', donneesVierge(demandes, 'portrait', ctx), 'Repère'],
    ];
    for (const [nom, d, debut] of cas) {
      const chemin = ecrire(`coupure-${nom}.pdf`, rendrePdf(d).octets);
      expect(motsHorsCellule(d, chemin, debut, /^(Fait|A4)$/), nom).toEqual([]);
      poppler('pdftoppm', '-png', '-r', '60', chemin, join(dossier, `coupure-${nom}`));
    }
    // Fiche vierge : une page, des lignes d'au moins 28 pt qui descendent jusqu'au pied.
    const vierge = join(dossier, 'coupure-vierge.pdf');
    expect(poppler('pdfinfo', vierge)).toMatch(/Pages:\s+1\n/);
    const reperes = mots(vierge).filter((m) => /^\d+$/.test(m.texte) && m.x1 < 60);
    expect(reperes.map((m) => m.texte)).toEqual(Array.from({ length: 12 }, (_, i) => `${i + 1}`));
    const pas = reperes[11].y1 - reperes[10].y1;
    expect(pas).toBeGreaterThanOrEqual(28);
    expect(reperes[11].y1 + pas).toBeGreaterThan(841.89 - 42 - pas);
    // La note entière est imprimée, dans l'ordre.
    const texte = poppler('pdftotext', join(dossier, 'coupure-fiche.pdf'), '-').replace(
      /\s+/g,
      ' ',
    );
    expect(texte).toContain(`${note.replace(/\s+/g, ' ').trim()}`);
  });

  it('fiche en portrait : format, signature, balisage imprimé tel quel', () => {
    const fiche = { ...fiches[0], destination_consulat: '<b>Dakar</b> & <script>x</script>' };
    const d = donneesFiche(demandes, fiche, 'portrait', {
      ...ctx,
      structure: { ...ctx.structure, villeSignature: '', signataireNom: 'Awa Diallo' },
    });
    const chemin = ecrire('fiche.pdf', rendrePdf(d).octets);
    expect(poppler('pdfinfo', chemin)).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
    const texte = poppler('pdftotext', chemin, '-');
    expect(texte).toContain('<b>Dakar</b> & <script>x</script>');
    expect(texte).toContain('DOSSIER VISA CONSULAIRE');
    expect(texte).toContain('Fait à ________, le 14/03/2027');
    expect(texte).toContain('Signature et cachet');
    expect(texte).toContain('Awa Diallo');
    expect(texte).toContain('Réf. : DOS-001');
    expect(texte).toContain('A4 Portrait · Page 1 sur 1');
  });

  it('certificat : nom accentué, tableau, référence du fichier et du pied', () => {
    const chemin = ecrire(
      'certificat.pdf',
      rendreTitre(
        {
          typeTitre: 'certificat',
          apprenant: 'Élodie Ngoma-Kéré',
          moduleNom: 'Demandes de visa et consulats',
          note: 20,
          dateReussite: '01/02/2027',
          dateDelivrance: '01/02/2027',
          reference: 'CERT-KRN-MODULE1-4821',
        },
        {},
      ).octets,
    );
    expect(poppler('pdfinfo', chemin)).toMatch(/Pages:\s+1\n/);
    const texte = poppler('pdftotext', chemin, '-');
    expect(texte).toContain('Élodie Ngoma-Kéré');
    expect(texte).toContain('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    expect(texte).toContain('Demandes de visa et consulats — Note 20/20');
    expect(texte).toContain('Réf. CERT-KRN-MODULE1-4821 · Page 1 / 1');
  });

  it('certificat : le « » » fermant ne commence jamais une ligne, quelle que soit la longueur du nom', () => {
    // Longueurs de nom où le guillemet fermant partait seul à la ligne.
    for (const n of [1, 2, 77]) {
      const chemin = ecrire(
        `certificat-${n}.pdf`,
        rendreTitre(
          {
            typeTitre: 'certificat',
            apprenant: `Awa ${'a'.repeat(n)}`,
            moduleNom: 'Pièces anti-refus et justificatifs',
            note: 16,
            dateReussite: '01/02/2027',
            dateDelivrance: '01/02/2027',
            reference: 'CERT-KRN-MODULE2-0001',
          },
          {},
        ).octets,
      );
      const lignes = poppler('pdftotext', '-layout', chemin, '-').split('\n');
      expect(
        lignes.filter((l) => /^\s*»/.test(l)),
        `nom de ${n + 4} lettres`,
      ).toEqual([]);
    }
  });
});
