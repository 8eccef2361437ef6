// Coquille : hauteur d'en-tête indépendante du thème, boutons occupés sans survol, menu des modules
// fermé par Échap et en passant au grand écran, verrouillage qui repart sur le compte connecté,
// À propos et paramètres au téléphone.
import { expect, test, type Page } from '@playwright/test';
import { ajouterDansStore, compteRole } from './base-page';
import {
  allerVers,
  basculerTheme,
  capturer,
  configurerProprietaire,
  FORMATS,
  ouvrirParMenu,
  saisirPin,
  type NomFormat,
} from './parcours-acces';

async function hauteurEnTete(page: Page): Promise<number> {
  return page.locator('header.tx-entete').evaluate((h) => h.getBoundingClientRect().height);
}

test('hauteur d’en-tête : 56, 64 dès 1024 px, 48 en paysage de téléphone, dans les deux thèmes', async ({
  page,
}) => {
  await page.setViewportSize(FORMATS.bureau);
  await page.goto('/');
  await configurerProprietaire(page);
  const tailles: [number, number, number][] = [
    [1280, 800, 64],
    [360, 740, 56],
    [800, 400, 48],
  ];
  for (const sombre of [false, true]) {
    if (sombre) await basculerTheme(page, 'bureau', true);
    for (const [largeur, hauteur, attendue] of tailles) {
      await page.setViewportSize({ width: largeur, height: hauteur });
      expect(await hauteurEnTete(page), `${largeur}×${hauteur} sombre=${sombre}`).toBe(attendue);
    }
    await page.setViewportSize(FORMATS.bureau);
  }
});

test('un bouton principal occupé ne change pas d’aspect sous le pointeur', async ({ page }) => {
  await page.goto('/');
  await page.evaluate(() => {
    const b = document.createElement('button');
    b.className = 'tx-bouton tx-bouton--primaire';
    b.disabled = true;
    b.textContent = 'Occupé';
    b.id = 'essai-occupe';
    document.body.prepend(b);
  });
  const bouton = page.locator('#essai-occupe');
  const fond = () => bouton.evaluate((b) => getComputedStyle(b).backgroundColor);
  const avant = await fond();
  await bouton.hover({ force: true });
  expect(await fond()).toBe(avant);
});

test('le verrouillage repart sur le compte qui était connecté', async ({ page }) => {
  await page.goto('/');
  await configurerProprietaire(page);
  await ajouterDansStore(page, 'comptes', compteRole('omar', 'Omar Ndiaye', 'operateur', '135790'));
  await page.reload();
  await page.getByRole('button', { name: 'Verrouiller la session' }).click();
  const compte = page.getByLabel('Compte *');
  await compte.selectOption('omar');
  await saisirPin(page, '135790');
  await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
  await page.getByRole('button', { name: 'Verrouiller la session' }).click();
  await expect(compte).toHaveValue('omar');
  await expect(page.getByRole('img', { name: /^Logo TOLVEX/ }).first()).toHaveAttribute(
    'alt',
    'Logo TOLVEX Orsenne',
  );
});

test('menu des modules : Échap le ferme, passer à 1024 px ne laisse aucun voile', async ({
  page,
}) => {
  await page.setViewportSize({ width: 900, height: 800 });
  await page.goto('/');
  await configurerProprietaire(page);
  const menu = page.getByRole('navigation', { name: 'Menu des modules' });
  await page.getByRole('button', { name: 'Menu principal' }).click();
  await expect(menu).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(menu).toHaveCount(0);

  await page.getByRole('button', { name: 'Menu principal' }).click();
  await expect(menu).toBeVisible();
  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(menu).toHaveCount(0);
  await expect(page.locator('.tx-menu-voile')).toHaveCount(0);
  // Le clic suivant atteint bien la page.
  await page
    .getByRole('navigation', { name: 'Navigation latérale' })
    .getByRole('button', { name: 'À propos' })
    .click();
  await expect(page.getByRole('heading', { name: 'À propos — TOLVEX Orsenne' })).toBeVisible();
});

/** Les éléments désignés restent dans la boîte de leur parent (aucun débordement à droite). */
async function debordements(page: Page, selecteur: string): Promise<string[]> {
  return page.evaluate((sel) => {
    const fautes: string[] = [];
    for (const el of document.querySelectorAll(sel)) {
      const parent = el.parentElement!.getBoundingClientRect();
      const r = el.getBoundingClientRect();
      if (r.right > parent.right + 0.5 || r.left < parent.left - 0.5)
        fautes.push(el.className || el.textContent || '');
    }
    return fautes;
  }, selecteur);
}

for (const largeur of [360, 300]) {
  test(`téléphone ${largeur} px : plaque de signature d’À propos et paramètres`, async ({
    page,
  }) => {
    const format: NomFormat = 'telephone';
    await page.setViewportSize({ width: largeur, height: 740 });
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirParMenu(page, 'À propos');
    await expect(page.getByRole('heading', { name: 'À propos — TOLVEX Orsenne' })).toBeVisible();
    expect(await debordements(page, '.tx-apropos__sceaux, .tx-apropos__editeur > *')).toEqual([]);
    await capturer(page, `apropos-plaque-${largeur}`, true);

    await allerVers(page, format, 'parametres');
    expect(await debordements(page, '.tx-rubriques__lien')).toEqual([]);
    // Chaque pastille contient son texte.
    const pastilles = await page
      .locator('.tx-rubriques__lien')
      .evaluateAll((liens) =>
        liens.filter((l) => l.scrollWidth > l.clientWidth + 0.5).map((l) => l.textContent),
      );
    expect(pastilles).toEqual([]);
    // « (40 dp / 2 dp) » ne se coupe jamais entre un nombre et son unité.
    const coupes = await page.evaluate(() => {
      const fautes: string[] = [];
      const marcheur = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = marcheur.nextNode(); n; n = marcheur.nextNode()) {
        const texte = n as Text;
        for (const m of texte.data.matchAll(/\d+ (dp|px)/g)) {
          const r = document.createRange();
          r.setStart(texte, m.index!);
          r.setEnd(texte, m.index! + m[0].length);
          const lignes = new Set([...r.getClientRects()].map((x) => Math.round(x.top)));
          if (lignes.size > 1) fautes.push(m[0]);
        }
      }
      return fautes;
    });
    expect(coupes).toEqual([]);
    await capturer(page, `parametres-telephone-${largeur}`, true);
  });
}
