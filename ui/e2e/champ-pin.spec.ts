// Champ PIN : un code collé avec des espaces garde ses six chiffres (les blancs sont ôtés avant
// de couper à six), sur l'écran de configuration comme sur l'écran de verrouillage.
import { expect, test } from '@playwright/test';
import { configurerProprietaire, FORMATS, PROPRIETAIRE } from './parcours-acces';

test.describe('champ PIN', () => {
  test.use({ viewport: FORMATS.bureau });

  test('coller « 12 34 56 » donne 123456', async ({ page }) => {
    await page.goto('/');
    const pinConfiguration = page.getByLabel('Code PIN personnel (6 chiffres) *');
    await pinConfiguration.focus();
    // insertText passe par l'édition du navigateur, comme un collage.
    await page.keyboard.insertText('12 34 56');
    await expect(pinConfiguration).toHaveValue('123456');
    await pinConfiguration.fill('');
    await page.keyboard.insertText('PIN : 98-76-54-32');
    await expect(pinConfiguration).toHaveValue('987654');

    await pinConfiguration.fill('');
    await configurerProprietaire(page);
    await page.getByRole('button', { name: 'Verrouiller la session' }).click();
    const pinVerrou = page.getByLabel('Code PIN (6 chiffres) *');
    await pinVerrou.focus();
    await page.keyboard.insertText(PROPRIETAIRE.pin.replace(/(\d\d)/g, '$1 '));
    await expect(pinVerrou).toHaveValue(PROPRIETAIRE.pin);
    await expect(page.getByText('PIN complet — prêt à déverrouiller')).toBeVisible();
  });
});
