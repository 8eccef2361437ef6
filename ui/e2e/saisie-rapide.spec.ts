// Frappe rapide dans les zones numériques (lecteur de codes-barres, dactylo rapide) : 10 ms par
// touche, aucune touche perdue pendant que la zone remet en forme sa valeur.
import { expect, test } from '@playwright/test';
import { chargerExemples, ouvrirModule } from './modules-parcours';
import { configurerProprietaire, FORMATS } from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';

test.use({ viewport: FORMATS.bureau });

test('10 ms par touche : un montant rempli remplacé au clavier, puis une zone vide', async ({
  page,
}) => {
  await page.goto('/');
  await configurerProprietaire(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'bureau', DEMANDES);
  await page
    .locator('tbody tr')
    .filter({ hasText: 'KRN-2026-001' })
    .getByRole('button', { name: 'Modifier' })
    .click();

  const frais = page.getByLabel(/^Frais visa & centre/);
  const regle = page.getByLabel(/^Déjà réglé/);
  const duree = page.getByLabel(/^Durée séjour/);
  await expect(frais).toHaveValue('85 000');
  // Arrivée au clavier (Tab) sur une valeur groupée : la frappe la remplace, touche par touche.
  await duree.focus();
  await page.keyboard.press('Tab');
  await page.keyboard.type('50000', { delay: 10 });
  await expect(frais).toHaveValue('50000');
  // Enchaînement immédiat sur la zone suivante, vidée puis tapée au même rythme.
  await page.keyboard.press('Tab', { delay: 10 });
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('7', { delay: 10 });
  await expect(regle).toHaveValue('7');
  await duree.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type('1234567', { delay: 10 });
  await expect(duree).toHaveValue('1234567');
  // Hors du focus, chaque zone regroupe sa valeur par milliers.
  await page.getByRole('heading', { name: 'Modifier — Dossier visa consulaire' }).click();
  await expect(frais).toHaveValue('50 000');
  await expect(regle).toHaveValue('7');
  await expect(duree).toHaveValue('1 234 567');
});
