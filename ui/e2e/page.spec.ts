// La page construite (dist/) telle qu'un navigateur la reçoit : en-tête, politique de contenu,
// texte de chargement, sur téléphone et sur ordinateur.
import { expect, test, type Page } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { IDENTITE } from '../core/identite';

const POLITIQUE =
  "default-src 'self' 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval' data: blob:; " +
  "img-src 'self' data: blob:; font-src 'self' data:; " +
  "connect-src 'self' tolvex: http://127.0.0.1:* http://localhost:* " +
  'ws://127.0.0.1:* ws://localhost:*';

const CAPTURES = fileURLToPath(new URL('../../build/', import.meta.url));

const LARGEURS = [
  { nom: 'telephone', largeur: 360, hauteur: 740 },
  { nom: 'ordinateur', largeur: 1280, hauteur: 800 },
];

// Connexion refusée par la politique de contenu : vrai quand le navigateur signale la violation.
async function connexionBloquee(page: Page, adresse: string): Promise<boolean> {
  return page.evaluate(
    (url) =>
      new Promise<boolean>((resoudre) => {
        const violation = (e: SecurityPolicyViolationEvent) => {
          if (e.blockedURI.startsWith(url)) resoudre(e.violatedDirective.startsWith('connect-src'));
        };
        document.addEventListener('securitypolicyviolation', violation);
        fetch(url).catch(() => setTimeout(() => resoudre(false), 300));
      }),
    adresse,
  );
}

for (const { nom, largeur, hauteur } of LARGEURS) {
  test.describe(`page à ${largeur} px`, () => {
    test.use({ viewport: { width: largeur, height: hauteur } });

    test('en-tête de la page', async ({ page }) => {
      await page.goto('/');
      await expect(page).toHaveTitle('TOLVEX Orsenne — Application hors ligne TOLVEX');
      const racine = page.locator('html');
      await expect(racine).toHaveAttribute('lang', 'fr');
      await expect(racine).toHaveAttribute('data-theme', 'clair');
      await expect(page.locator('meta[name="viewport"]')).toHaveAttribute(
        'content',
        'width=device-width, initial-scale=1.0, viewport-fit=cover',
      );
      await expect(page.locator('meta[name="theme-color"]')).toHaveAttribute('content', '#1D3F91');
      await expect(page.locator('meta[name="description"]')).toHaveAttribute(
        'content',
        IDENTITE.finalite,
      );
      await expect(page.locator('link[rel="icon"]')).toHaveAttribute('href', './favicon.svg');
      await expect(page.locator('meta[http-equiv="Content-Security-Policy"]')).toHaveAttribute(
        'content',
        POLITIQUE,
      );
      await expect(page.locator('meta[name="tolvex-wifi-host"]')).toHaveCount(0);
      const icone = await page.request.get('/favicon.svg');
      expect(icone.headers()['content-type']).toContain('image/svg+xml');

      // La politique s'applique : pas de connexion vers l'extérieur, la machine locale reste permise.
      expect(await connexionBloquee(page, 'https://example.org/')).toBe(true);
      expect(await connexionBloquee(page, 'http://127.0.0.1:9/')).toBe(false);

      await page.waitForLoadState('networkidle');
      await page.screenshot({ path: `${CAPTURES}e2e-page-${nom}-${largeur}.png` });
    });

    test('texte de chargement tant que le magasin local ne répond pas', async ({ page }) => {
      // Une ouverture IndexedDB qui ne répond jamais retient le démarrage sur l'écran de chargement.
      await page.addInitScript(() => {
        IDBFactory.prototype.open = () => new EventTarget() as IDBOpenDBRequest;
      });
      await page.goto('/');
      await expect(page.locator('#root')).toContainText('Chargement de TOLVEX Orsenne...');
    });
  });
}
