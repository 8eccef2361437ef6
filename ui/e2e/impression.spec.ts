// Document d'impression rendu par Chromium en PDF, comme la boîte d'impression le ferait : chaque
// page imprimée porte son numéro et le nombre de pages, sans « Page 1 / 1 » final.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from '@playwright/test';
import { STRUCTURE_DEFAUT } from '../core/structure';
import type { DonneesDocument } from '../documents/donnees';
import { documentImpression } from '../documents/impression';

const lire = (outil: string, ...args: string[]) => execFileSync(outil, args, { encoding: 'utf8' });

for (const [orientation, format] of [
  ['landscape', 'A4 Paysage'],
  ['portrait', 'A4 Portrait'],
] as const) {
  test(`impression ${format} : chaque page numérotée « Page n / total »`, async ({ page }) => {
    const d: DonneesDocument = {
      titre: 'État — Demandes',
      dateDocument: '14/03/2027',
      structure: { ...STRUCTURE_DEFAUT },
      entetes: ['Code dossier', 'Pays & Consulat', 'Montant'],
      lignes: Array.from({ length: 120 }, (_, i) => [
        `DOS-${i + 1}`,
        `Consulat ${i}`,
        '1 000 FCFA',
      ]),
      ligneTotaux: ['TOTAL (120)', '', '120 000 FCFA'],
      signable: true,
      orientation,
      type: 'liste',
    };
    await page.setContent(documentImpression(d));
    await page.emulateMedia({ media: 'print' });
    const chemin = join(mkdtempSync(join(tmpdir(), 'tolvex-impression-')), 'impression.pdf');
    writeFileSync(chemin, await page.pdf({ preferCSSPageSize: true }));
    const pages = Number(/Pages:\s+(\d+)/.exec(lire('pdfinfo', chemin))?.[1]);
    expect(pages).toBeGreaterThan(2);
    for (let p = 1; p <= pages; p += 1) {
      const texte = lire('pdftotext', '-f', String(p), '-l', String(p), chemin, '-');
      expect(texte, `page ${p}`).toContain(`${format} · Page ${p} / ${pages}`);
    }
    expect(lire('pdftotext', chemin, '-')).not.toContain('Page 1 / 1');
  });
}
