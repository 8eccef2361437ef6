// Captures de la liste, du formulaire et de la fiche de chaque module, au bureau et au téléphone,
// sur les fiches d'exemple ; chacune vérifie au passage que rien ne déborde en largeur.
import { expect, test } from '@playwright/test';
import { chargerExemples, ligneCompte, ouvrirModule } from './modules-parcours';
import { capturer, configurerProprietaire, FORMATS, type NomFormat } from './parcours-acces';

const MODULES = [
  { id: 'module1', nom: 'Demandes de visa et consulats', objet: 'Dossier visa consulaire' },
  { id: 'module2', nom: 'Checklist anti-refus et pièces', objet: 'Pièce justificative visa' },
  { id: 'module3', nom: 'Rendez-vous TLS, VFS et ambassade', objet: 'Rendez-vous consulaire' },
  { id: 'module4', nom: 'Réservations, assurance et départ', objet: 'Preuve voyage & départ' },
  { id: 'module5', nom: 'Budget visa, justificatifs et devises', objet: 'Opération budget visa' },
];

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`captures des modules (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('liste, formulaire et fiche de chaque module', async ({ page }) => {
      test.setTimeout(120_000);
      await page.goto('/');
      await configurerProprietaire(page);
      await chargerExemples(page);
      for (const m of MODULES) {
        await ouvrirModule(page, format, m.nom);
        await expect(ligneCompte(page)).toHaveText('3 éléments (exemples)');
        await capturer(page, `${m.id}-liste-${format}`, true);
        if (format === 'telephone' && m.id === 'module1') {
          await page.getByRole('button', { name: /^Outils/ }).click();
          await expect(page.getByRole('button', { name: 'Importer CSV' })).toBeVisible();
          await capturer(page, `${m.id}-outils-${format}`);
          await page.getByRole('button', { name: /^Outils/ }).click();
          await expect(page.getByRole('button', { name: 'Importer CSV' })).toBeHidden();
        }

        await page.getByRole('button', { name: `Ajouter ${m.objet}` }).click();
        await expect(page.getByRole('heading', { name: `Enregistrer — ${m.objet}` })).toBeVisible();
        await capturer(page, `${m.id}-formulaire-${format}`, true);
        if (m.id === 'module1') {
          await page
            .getByRole('button', { name: 'Ouvrir le calendrier pour Date départ prévue' })
            .click();
          await expect(
            page.getByRole('dialog', { name: 'Calendrier Date départ prévue' }),
          ).toBeVisible();
          await capturer(page, `${m.id}-calendrier-${format}`);
          await page.keyboard.press('Escape');
          await expect(
            page.getByRole('dialog', { name: 'Calendrier Date départ prévue' }),
          ).toHaveCount(0);
        }
        await page
          .locator('.tx-module__formulaire')
          .getByRole('button', { name: 'Annuler' })
          .click();

        if (format === 'telephone')
          await page.locator('tbody td.tx-module__cliquable').first().click();
        else await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
        await expect(
          page.getByRole('heading', {
            name: new RegExp(`^Fiche ${m.objet.replace(/[&]/g, '\\$&')} — `),
          }),
        ).toBeVisible();
        await capturer(page, `${m.id}-fiche-${format}`, true);
        await page.locator('.tx-module__fiche').waitFor();
        await page.evaluate(() => window.dispatchEvent(new Event('tolvex-back')));
        await expect(ligneCompte(page)).toBeVisible();
      }
    });
  });
}
