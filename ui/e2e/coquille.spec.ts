// Coquille : exemples depuis le tableau de bord, accès aux modules, menus, retour, À propos,
// et écran des paramètres (identité, pays, visuels, orientation).
import { expect, test } from '@playwright/test';
import { resolve } from 'node:path';
import { lireStore } from './base-page';
import {
  allerVers,
  capturer,
  configurerProprietaire,
  FORMATS,
  type NomFormat,
} from './parcours-acces';

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`coquille (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('exemples, modules, menus, retour et À propos', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
      await expect(
        page.getByRole('button', { name: 'Charger des exemples (5 modules)' }),
      ).toHaveCount(0);
      await expect(page.locator('.tx-indicateur').first()).toContainText('15');

      if (format === 'telephone') {
        const bas = page.getByRole('navigation', { name: 'Navigation principale' });
        await expect(bas.getByRole('button')).toHaveText([
          'Demandes',
          'Pièces Anti-Refus',
          'Rendez-vous',
          'Plus',
        ]);
        await bas.getByRole('button', { name: 'Plus' }).click();
        const plus = page.getByRole('navigation', { name: 'Menu Plus' });
        await expect(plus.getByRole('button', { name: 'Audit SHA-256' })).toBeVisible();
        await expect(plus.getByRole('button', { name: 'Verrouiller', exact: true })).toBeVisible();
        await capturer(page, `menu-plus-${format}`);
        await plus.getByRole('button', { name: 'Budget visa, justificatifs et devises' }).click();
      } else {
        await page
          .getByRole('button', { name: /Budget visa, justificatifs et devises/ })
          .last()
          .click();
      }
      await expect(
        page.getByRole('heading', { name: 'Budget visa, justificatifs et devises' }),
      ).toBeVisible();

      if (format === 'telephone') {
        await page.getByRole('button', { name: 'Menu principal' }).click();
        await expect(
          page
            .getByRole('navigation', { name: 'Menu des modules' })
            .locator('[aria-current="page"]'),
        ).toHaveText('Budget visa, justificatifs et devises');
        await capturer(page, `menu-modules-${format}`);
        await page
          .getByRole('navigation', { name: 'Menu des modules' })
          .getByRole('button', { name: 'À propos' })
          .click();
      } else {
        await page
          .getByRole('navigation', { name: 'Navigation latérale' })
          .getByRole('button', { name: 'À propos' })
          .click();
      }
      await expect(page.getByRole('heading', { name: 'À propos — TOLVEX Orsenne' })).toBeVisible();
      await expect(page.getByText('Version publique 1.0.1')).toBeVisible();
      // Texte de remplacement de l'icône : « Logo » suivi du nom, dans l'en-tête comme dans la carte.
      for (const zone of [page.locator('header.tx-entete'), page.locator('.tx-apropos')])
        await expect(zone.getByRole('img', { name: /^Logo TOLVEX/ })).toHaveAttribute(
          'alt',
          'Logo TOLVEX Orsenne',
        );
      await capturer(page, `apropos-${format}`);

      // Retour : À propos → module Budget → tableau de bord, puis plus rien.
      await page.evaluate(() => window.dispatchEvent(new Event('tolvex-back')));
      await expect(
        page.getByRole('heading', { name: 'Budget visa, justificatifs et devises' }),
      ).toBeVisible();
      await page.evaluate(() => window.dispatchEvent(new Event('tolvex-back')));
      await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
      await page.evaluate(() => window.dispatchEvent(new Event('tolvex-back')));
      await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
      await capturer(page, `accueil-exemples-${format}`);
    });
  });
}

test.describe('paramètres (bureau)', () => {
  test.use({ viewport: FORMATS.bureau });

  test('identité, pays, visuels et orientation', async ({ page }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await allerVers(page, 'bureau', 'parametres');

    const entreprise = page.getByLabel('Entreprise *');
    await entreprise.fill('Cabinet Horizon Visa');
    await page.getByLabel('Pays & devise').selectOption('CD');
    await expect(page.getByLabel('Mentions en-tête A4')).toHaveValue(
      'République démocratique du Congo\nDevise : CDF (CDF)',
    );
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await expect(
      page.getByText('Identité et préférences documentaires enregistrées.'),
    ).toBeVisible();

    await page
      .locator('input[type=file]')
      .first()
      .setInputFiles(resolve(import.meta.dirname, '../favicon.svg'));
    await expect(page.getByText('Impossible de charger ce fichier image.')).toBeVisible();
    await page
      .locator('input[type=file]')
      .first()
      .setInputFiles({
        name: 'logo.png',
        mimeType: 'image/png',
        buffer: Buffer.from(
          'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
          'base64',
        ),
      });
    await expect(page.getByText('Visuel importé et activé pour vos documents A4.')).toBeVisible();
    await expect(page.getByRole('img', { name: 'Aperçu logo' })).toBeVisible();
    await expect(page.getByLabel('Afficher mon logo sur les PDF')).toBeChecked();

    await page.getByRole('button', { name: 'Retour au manuscrit' }).click();
    await expect(
      page.getByText(
        'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.',
      ),
    ).toBeVisible();

    const fiches = page
      .locator('.tx-orientations__ligne')
      .filter({ hasText: 'Fiches individuelles' });
    await fiches.getByRole('radio', { name: 'Paysage' }).click();
    await expect(
      page.getByText('Orientation des fiches individuelles enregistrée : Paysage.'),
    ).toBeVisible();
    await expect(fiches.getByRole('radio', { name: 'Paysage' })).toHaveAttribute(
      'aria-checked',
      'true',
    );
    expect(
      JSON.parse((await page.evaluate(() => localStorage.getItem('tolvex-doc-orientation-v1')))!),
    ).toMatchObject({ fiche: 'landscape', derniere: 'landscape' });
    await capturer(page, 'parametres-modifies-bureau', true);

    const [parametres] = await lireStore<{ valeur: Record<string, unknown> }>(page, 'parametres');
    expect(parametres!.valeur).toMatchObject({
      nomOrganisme: 'Cabinet Horizon Visa',
      devise: 'CDF',
      afficherLogo: true,
      apposerSignature: false,
    });
    const journal = await lireStore<{ action: string; ordre: number }>(page, 'journal');
    const actions = journal.sort((a, b) => a.ordre - b.ordre).map((e) => e.action);
    expect(actions).toEqual([
      'INITIALISATION',
      'MAJ_PARAMETRES',
      'MAJ_PARAMETRES',
      'MAJ_PARAMETRES',
    ]);

    await allerVers(page, 'bureau', 'accueil');
    await expect(
      page.getByRole('heading', { name: 'Tableau de bord — Cabinet Horizon Visa' }),
    ).toBeVisible();
  });
});
