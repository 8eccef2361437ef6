// « Imprimer » du visualiseur : le document remis à la boîte d'impression (relevé au moment de
// l'appel) est rendu par Chromium en PDF comme la boîte le ferait. Chaque page porte son numéro
// « Page n sur total », posé par la mise en page et non par les compteurs CSS (que WebKitGTK, la
// fenêtre Linux, ignore), l'en-tête du tableau et, après la première, l'en-tête compact.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from '@playwright/test';
import { ajouterDansStore } from './base-page';
import { ouvrirModule } from './modules-parcours';
import { configurerProprietaire, DOSSIER_CAPTURES, FORMATS, PROPRIETAIRE } from './parcours-acces';

const lire = (outil: string, ...args: string[]) => execFileSync(outil, args, { encoding: 'utf8' });
const DEMANDES = 'Demandes de visa et consulats';

declare global {
  interface Window {
    impressions: string[];
  }
}

test.use({ viewport: FORMATS.bureau });

test('impression d’une longue liste : chaque page numérotée « Page n sur total »', async ({
  page,
  browser,
}) => {
  // Le document du cadre est relevé quand l'impression est demandée.
  await page.addInitScript(() => {
    window.impressions = [];
    new MutationObserver((changements) => {
      for (const c of changements)
        for (const n of c.addedNodes)
          if (n instanceof HTMLIFrameElement && n.contentWindow)
            n.contentWindow.print = () => {
              window.impressions.push(n.contentDocument?.documentElement.outerHTML ?? '');
            };
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto('/');
  await configurerProprietaire(page);
  for (let i = 0; i < 70; i += 1)
    await ajouterDansStore(page, 'demandes_visa', {
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
      code_dossier: `DOS-${String(i + 1).padStart(3, '0')}`,
      destination_consulat: i % 7 === 0 ? `Consulat ${'très long '.repeat(12)}` : `Consulat ${i}`,
      montant_attendu: 1000,
      statut: 'En cours',
      est_exemple: false,
      est_formation: false,
      version_enregistrement: 1,
      cree_le: '2027-01-01T00:00:00.000Z',
      modifie_le: '2027-01-01T00:00:00.000Z',
    });
  await page.reload();
  await ouvrirModule(page, 'bureau', DEMANDES);
  await page.getByRole('button', { name: 'Aperçu', exact: true }).click();
  const visionneuse = page.getByRole('dialog', { name: `Visualiseur PDF A4 : État — ${DEMANDES}` });

  const rendu = await browser.newPage();
  mkdirSync(DOSSIER_CAPTURES, { recursive: true });
  for (const [orientation, format] of [
    ['Paysage', 'A4 Paysage'],
    ['Portrait', 'A4 Portrait'],
  ] as const) {
    await visionneuse.getByRole('radio', { name: orientation }).click();
    await visionneuse.getByRole('button', { name: 'Imprimer' }).click();
    await expect.poll(() => page.evaluate(() => window.impressions.length)).toBeGreaterThan(0);
    const html = await page.evaluate(() => window.impressions.pop() ?? '');
    await rendu.setContent(html);
    await rendu.emulateMedia({ media: 'print' });
    const chemin = join(DOSSIER_CAPTURES, `impression-${orientation.toLowerCase()}.pdf`);
    writeFileSync(chemin, await rendu.pdf({ preferCSSPageSize: true }));
    const pages = Number(/Pages:\s+(\d+)/.exec(lire('pdfinfo', chemin))?.[1]);
    expect(pages, format).toBeGreaterThan(2);
    for (let p = 1; p <= pages; p += 1) {
      const texte = lire('pdftotext', '-f', String(p), '-l', String(p), chemin, '-');
      expect(texte, `${format}, page ${p}`).toContain(`${format} · Page ${p} sur ${pages}`);
      // Une page sans ligne est celle de la seule signature.
      if (/DOS-\d/.test(texte)) expect(texte, `${format}, page ${p}`).toMatch(/Code\s+dossier/);
      expect(texte, `${format}, page ${p}`).toContain(PROPRIETAIRE.structure);
    }
    const tout = lire('pdftotext', chemin, '-');
    // Chaque ligne imprimée une fois, aucune perdue entre deux pages.
    for (let i = 1; i <= 70; i += 1)
      expect(tout.split(`DOS-${String(i).padStart(3, '0')}`).length - 1, `DOS-${i}`).toBe(1);
    expect(tout).toMatch(/TOTAL\s+\(70\)/);
    expect(tout).not.toContain('Page 1 / 1');
  }
});
