// La page construite (dist/) telle qu'un navigateur la reçoit : en-tête, politique de contenu,
// texte de chargement, sur téléphone et sur ordinateur.
import { expect, test, type Page } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { IDENTITE } from '../core/identite';
import { configurerProprietaire } from './parcours-acces';

const POLITIQUE =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; " +
  "img-src 'self' data: blob:; font-src 'self' data: blob:; " +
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
        // La violation est signalée avant le rejet de la requête ; une image rendue de plus
        // laisse passer son événement sans minuterie.
        fetch(url)
          .then(() => resoudre(false))
          .catch(() => requestAnimationFrame(() => requestAnimationFrame(() => resoudre(false))));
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

    test('seuls les scripts de l’origine de la page s’exécutent', async ({ page }) => {
      const violations: string[] = [];
      page.on('console', (m) => {
        if (/Content Security Policy/i.test(m.text())) violations.push(m.text());
      });
      // Script servi par l'origine de la page (permis), qui essaie eval et new Function (refusés).
      await page.route('**/essai-eval.js', (route) =>
        route.fulfill({
          contentType: 'text/javascript',
          body:
            'try { window.essaiEval = (0, eval)("true"); } catch { window.essaiEval = false; }\n' +
            'try { window.essaiFonction = new Function("return true")(); }' +
            ' catch { window.essaiFonction = false; }',
        }),
      );
      await page.goto('/');
      // Tout ce que la page lance elle-même passe la politique (démarrage, configuration, module).
      await configurerProprietaire(page);
      await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
      await expect(page.locator('.tx-indicateur').first()).toContainText('15');
      expect(violations).toEqual([]);

      const executes = await page.evaluate(async () => {
        const w = window as unknown as Record<string, unknown>;
        const charger = (src: string) =>
          new Promise<void>((fin) => {
            const el = document.createElement('script');
            el.src = src;
            el.onload = () => fin();
            el.onerror = () => fin();
            document.head.append(el);
          });
        const enLigne = document.createElement('script');
        enLigne.textContent = 'window.essaiEnLigne = true';
        document.head.append(enLigne);
        // eval est essayé depuis un script de la page : l'évaluation de l'outil d'essai y échappe.
        await charger('./essai-eval.js');
        await charger('data:text/javascript,window.essaiData=true');
        await charger(
          URL.createObjectURL(new Blob(['window.essaiBlob=true'], { type: 'text/javascript' })),
        );
        return {
          enLigne: w.essaiEnLigne === true,
          eval: w.essaiEval,
          fonction: w.essaiFonction,
          data: w.essaiData === true,
          blob: w.essaiBlob === true,
        };
      });
      expect(executes).toEqual({
        enLigne: false,
        eval: false,
        fonction: false,
        data: false,
        blob: false,
      });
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
