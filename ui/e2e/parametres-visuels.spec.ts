// Visuels des paramètres dans Chromium : le type vient des octets décodés, pas de l'extension ;
// une grande image est réduite à 1024 px en gardant sa transparence ; un PNG de 16 bits ou un WebP
// est gardé en PNG de 8 bits ; une entreprise sans nom n'est pas enregistrée.
import { expect, test, type Page } from '@playwright/test';
import { encode } from 'fast-png';
import { lireStore } from './base-page';
import { allerVers, configurerProprietaire, FORMATS } from './parcours-acces';

/** Image dessinée par la page : moitié gauche transparente, moitié droite rouge opaque. */
async function imageDessinee(
  page: Page,
  largeur: number,
  hauteur: number,
  type: string,
): Promise<Buffer> {
  const base64 = await page.evaluate(
    ([l, h, t]) => {
      const canevas = document.createElement('canvas');
      canevas.width = l;
      canevas.height = h;
      const contexte = canevas.getContext('2d')!;
      contexte.fillStyle = '#ff0000';
      contexte.fillRect(l / 2, 0, l / 2, h);
      return canevas.toDataURL(t).split(',')[1]!;
    },
    [largeur, hauteur, type] as const,
  );
  return Buffer.from(base64, 'base64');
}

/** Dimensions et deux pixels (gauche, droite) de l'image d'une adresse de données. */
async function examiner(page: Page, adresse: string) {
  return page.evaluate(async (src) => {
    // La politique de la page refuse fetch() sur data: ; une balise image la lit.
    const image = new Image();
    image.src = src;
    await image.decode();
    const canevas = document.createElement('canvas');
    canevas.width = image.width;
    canevas.height = image.height;
    const contexte = canevas.getContext('2d')!;
    contexte.drawImage(image, 0, 0);
    const pixel = (x: number) => [...contexte.getImageData(x, image.height / 2, 1, 1).data];
    return {
      largeur: image.width,
      hauteur: image.height,
      gauche: pixel(2),
      droite: pixel(image.width - 2),
    };
  }, adresse);
}

async function structureStockee(page: Page): Promise<Record<string, unknown>> {
  const [entree] = await lireStore<{ valeur: Record<string, unknown> }>(page, 'parametres');
  return entree!.valeur;
}

test.describe('paramètres : visuels et identité (bureau)', () => {
  test.use({ viewport: FORMATS.bureau });

  test('images contrôlées et réduites, entreprise obligatoire', async ({ page }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await allerVers(page, 'bureau', 'parametres');
    const logo = page.getByLabel('Importer mon logo');
    const refus = page.getByText('Impossible de charger ce fichier image.');
    const succes = page.getByText('Visuel importé et activé pour vos documents A4.');

    for (const faux of [
      Buffer.from('ceci est un texte, pas une image'),
      Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), Buffer.alloc(64, 7)]),
    ]) {
      await logo.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: faux });
      await expect(refus).toBeVisible();
      await page.getByRole('button', { name: 'Fermer' }).first().click();
    }
    expect(await structureStockee(page)).not.toHaveProperty('logoDataUrl');
    await expect(page.getByRole('img', { name: 'Aperçu logo' })).toHaveCount(0);

    // Un JPEG nommé .png est gardé pour ce qu'il est.
    await logo.setInputFiles({
      name: 'photo.png',
      mimeType: 'image/png',
      buffer: await imageDessinee(page, 40, 20, 'image/jpeg'),
    });
    await expect(succes).toBeVisible();
    expect(String((await structureStockee(page)).logoDataUrl)).toMatch(/^data:image\/jpeg;base64,/);

    // Une grande image transparente est réduite à 1024 px, sa transparence gardée.
    await page.getByLabel('Importer mon cachet').setInputFiles({
      name: 'cachet.png',
      mimeType: 'image/png',
      buffer: await imageDessinee(page, 3000, 1500, 'image/png'),
    });
    await expect(page.getByRole('img', { name: 'Aperçu cachet' })).toBeVisible();
    const cachet = String((await structureStockee(page)).cachetDataUrl);
    expect(cachet).toMatch(/^data:image\/png;base64,/);
    expect(await examiner(page, cachet)).toEqual({
      largeur: 1024,
      hauteur: 512,
      gauche: [0, 0, 0, 0],
      droite: [255, 0, 0, 255],
    });
    expect((await structureStockee(page)).apposerCachet).toBe(true);

    // Une signature PNG de 16 bits avec transparence est gardée en PNG de 8 bits par canal,
    // ses pixels intacts ; un WebP devient un PNG. L'écrivain PDF lit ces deux formes.
    const signature = page.getByLabel('Importer ma signature');
    const seize = encode({
      width: 8,
      height: 4,
      channels: 4,
      depth: 16,
      data: Uint16Array.from({ length: 8 * 4 * 4 }, (_, i) =>
        i % 32 < 16 ? 0 : [65535, 0, 0, 65535][i % 4],
      ),
    });
    for (const [nom, octets] of [
      ['signature.png', Buffer.from(seize)],
      ['signature.webp', await imageDessinee(page, 8, 4, 'image/webp')],
    ] as const) {
      await signature.setInputFiles({ name: nom, mimeType: 'image/png', buffer: octets });
      await expect(page.getByRole('img', { name: 'Aperçu signature' })).toBeVisible();
      const adresse = String((await structureStockee(page)).signatureDataUrl);
      expect(adresse, nom).toMatch(/^data:image\/png;base64,/);
      const entete = Buffer.from(adresse.split(',')[1]!, 'base64');
      // IHDR : 8 bits, RVBA.
      expect([entete[24], entete[25]], nom).toEqual([8, 6]);
      expect(await examiner(page, adresse), nom).toEqual({
        largeur: 8,
        hauteur: 4,
        gauche: [0, 0, 0, 0],
        droite: [255, 0, 0, 255],
      });
    }

    // Entreprise vidée : refus, rien d'enregistré.
    const avant = await lireStore(page, 'journal');
    await page.getByLabel('Entreprise *').fill('   ');
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await expect(
      page.getByText('Le nom de votre entreprise est obligatoire (champ « Entreprise * »).'),
    ).toBeVisible();
    expect((await structureStockee(page)).nomOrganisme).toBe('Visa Conseil Brazzaville');
    expect(await lireStore(page, 'journal')).toHaveLength(avant.length);
  });
});
