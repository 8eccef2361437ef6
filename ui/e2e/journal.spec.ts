// Filtres du journal au bureau (1280 × 800) et au téléphone (360 × 740) : les bornes se tapent en
// JJ/MM/AAAA comme dans les formulaires, et au téléphone les filtres attendent derrière « Filtres ».
import { expect, test } from '@playwright/test';
import { chargerExemples } from './modules-parcours';
import {
  allerVers,
  capturer,
  configurerProprietaire,
  FORMATS,
  type NomFormat,
} from './parcours-acces';

/** Date du jour décalée de `jours`, en JJ/MM/AAAA (jour UTC, comme les horodatages du journal). */
function jourUtc(jours: number): string {
  const d = new Date(Date.now() + jours * 86_400_000);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getUTCDate())}/${deux(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test(`journal (${format}) : borne de date tapée au clavier, filtres repliés au téléphone`, async ({
    page,
  }) => {
    await page.setViewportSize(FORMATS[format]);
    await page.goto('/');
    await configurerProprietaire(page);
    await chargerExemples(page);
    await allerVers(page, format, 'journal');
    const pages = page.getByRole('navigation', { name: 'Pages du journal' });
    await expect(pages).toContainText('Page 1 sur 1');
    const toutes = (await pages.textContent()) ?? '';

    const du = page.getByLabel('Du', { exact: true });
    if (format === 'telephone') {
      await expect(du).toHaveCount(0);
      await capturer(page, 'journal-filtres-replies-telephone');
      await page.getByRole('button', { name: /^Filtres/ }).click();
    }
    await expect(du).toHaveAttribute('placeholder', 'JJ/MM/AAAA');
    await du.pressSequentially(jourUtc(1).replaceAll('/', ''));
    await expect(du).toHaveValue(jourUtc(1));
    await expect(pages).toContainText('0 ligne(s)');
    await capturer(page, `journal-filtres-${format}`);
    await du.fill('');
    await expect(pages).toHaveText(toutes);
    if (format === 'telephone')
      await expect(page.getByRole('button', { name: /^Filtres/ })).toHaveAttribute(
        'aria-expanded',
        'true',
      );
  });
}
