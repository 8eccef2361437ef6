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
import { donneesFiche, donneesListe } from '../donnees';
import { rendrePdf } from './rendu';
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
    const chemin = ecrire('liste-60.pdf', rendrePdf(d));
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
    expect(textes[pages - 1]).toContain(`A4 Portrait · Page 2 sur 2`);
    expect(textes[0]).toContain(`A4 Portrait · Page 1 sur 2`);
    const tout = textes.join('\n');
    expect(tout.match(/TOTAL \(60\)/g)).toHaveLength(1);
    expect(textes[pages - 1]).toContain('TOTAL (60)');
    expect(tout).toContain('60 000 FCFA');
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

  it('fiche en portrait : format, signature, balisage imprimé tel quel', () => {
    const fiche = { ...fiches[0], destination_consulat: '<b>Dakar</b> & <script>x</script>' };
    const d = donneesFiche(demandes, fiche, 'portrait', {
      ...ctx,
      structure: { ...ctx.structure, villeSignature: '', signataireNom: 'Awa Diallo' },
    });
    const chemin = ecrire('fiche.pdf', rendrePdf(d));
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
      ),
    );
    expect(poppler('pdfinfo', chemin)).toMatch(/Pages:\s+1\n/);
    const texte = poppler('pdftotext', chemin, '-');
    expect(texte).toContain('Élodie Ngoma-Kéré');
    expect(texte).toContain('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    expect(texte).toContain('Demandes de visa et consulats — Note 20/20');
    expect(texte).toContain('Réf. CERT-KRN-MODULE1-4821 · Page 1 / 1');
  });
});
