// Page servie sous un nom d'hôte ordinaire en http:// (comme chez un collaborateur) : pas de
// crypto.subtle, et pourtant l'empreinte du PIN est calculée, avec les mêmes bits qu'OpenSSL.
import { expect, test, type Page } from '@playwright/test';
import { readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { portE2E } from './playwright.config';
import { CHROMIUM_COLLAB_LAN, verifierHorsContexteSecurise } from './collab-lan';
import { empreinteReference, lireStore } from './base-page';
import {
  configurerProprietaire,
  FORMATS,
  noterMesure,
  PROPRIETAIRE,
  saisirPin,
} from './parcours-acces';

const fichierTravailleur = readdirSync(resolve(import.meta.dirname, '../../dist/assets')).find(
  (f) => f.startsWith('hachage.worker'),
)!;

test.use(CHROMIUM_COLLAB_LAN);

const SEL = '00112233445566778899aabbccddeeff';

/** Empreinte à 600 000 itérations par le worker livré, avec le moteur qui l'a calculée et sa
 * durée mesurée dans la page. */
async function mesurerEmpreinte(
  page: Page,
): Promise<{ ms: number; empreinte: string; moteur: string }> {
  return page.evaluate(
    async ([fichier, selHex]) => {
      const travailleur = new Worker(`./assets/${fichier}`, { type: 'module' });
      const demande = { numero: 1, secret: '482913', selHex, iterations: 600_000 };
      const chrono = async () => {
        const debut = performance.now();
        const reponse = await new Promise<{ empreinte: string; moteur: string }>((resoudre) => {
          travailleur.onmessage = (e) => resoudre(e.data);
          travailleur.postMessage(demande);
        });
        return { ...reponse, ms: performance.now() - debut };
      };
      await chrono(); // chauffe : chargement du script
      const mesures = [await chrono(), await chrono(), await chrono()];
      travailleur.terminate();
      return mesures.reduce((a, b) => (b.ms < a.ms ? b : a));
    },
    [fichierTravailleur, SEL] as const,
  );
}

test.describe('origine sécurisée (127.0.0.1)', () => {
  test.use({ viewport: FORMATS.bureau });
  test('WebCrypto présent : durée d’une empreinte', async ({ page }) => {
    await page.goto('/');
    expect(
      await page.evaluate(() => window.isSecureContext && typeof crypto.subtle !== 'undefined'),
    ).toBe(true);
    const { ms, moteur, empreinte } = await mesurerEmpreinte(page);
    expect({ moteur, empreinte }).toEqual({
      moteur: 'webcrypto',
      empreinte: empreinteReference('482913', SEL),
    });
    noterMesure(`empreinte WebCrypto dans Chromium : ${ms.toFixed(0)} ms`);
  });
});

test.describe('origine non sécurisée (http://collab.lan)', () => {
  test.use({ viewport: FORMATS.telephone, baseURL: `http://collab.lan:${portE2E}` });

  test('sans crypto.subtle, configuration et déverrouillage fonctionnent avec les mêmes bits', async ({
    page,
    context,
  }) => {
    await page.goto('/');
    await verifierHorsContexteSecurise(page);
    // Le worker livré calcule par le cœur WebAssembly, malgré la politique de contenu de la page.
    const { ms, moteur, empreinte } = await mesurerEmpreinte(page);
    expect({ moteur, empreinte }).toEqual({
      moteur: 'wasm',
      empreinte: empreinteReference('482913', SEL),
    });
    noterMesure(`empreinte WebAssembly dans Chromium (sans crypto.subtle) : ${ms.toFixed(0)} ms`);

    await configurerProprietaire(page);
    const [proprietaire] = await lireStore<{ sel_hex: string; pin_hash_hex: string }>(
      page,
      'comptes',
    );
    expect(proprietaire!.pin_hash_hex).toBe(
      empreinteReference(PROPRIETAIRE.pin, proprietaire!.sel_hex),
    );

    const fenetre = await context.newPage();
    await fenetre.goto('/');
    await saisirPin(fenetre, '111111');
    await expect(fenetre.getByRole('alert')).toHaveText('Code PIN incorrect. Veuillez réessayer.');
    const clic = Date.now();
    await saisirPin(fenetre, PROPRIETAIRE.pin);
    await expect(
      fenetre.getByRole('heading', { name: `Tableau de bord — ${PROPRIETAIRE.structure}` }),
    ).toBeVisible();
    noterMesure(`déverrouillage sans crypto.subtle : ${Date.now() - clic} ms`);
  });
});
