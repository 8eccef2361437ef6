// Gestes communs des essais de bout en bout : configuration du propriétaire, déverrouillage,
// captures d'écran rangées dans build/captures/.
import { expect, test, type Page } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';

export const DOSSIER_CAPTURES = resolve(import.meta.dirname, '../../build/captures');

export const FORMATS = {
  bureau: { width: 1280, height: 800 },
  telephone: { width: 360, height: 740 },
} as const;

export type NomFormat = keyof typeof FORMATS;

export interface Proprietaire {
  identifiant: string;
  pin: string;
  structure: string;
  signataire: string;
}

export const PROPRIETAIRE: Proprietaire = {
  identifiant: 'Amina ',
  pin: '482913',
  structure: 'Visa Conseil Brazzaville',
  signataire: 'Amina Okemba',
};

/** Capture de ce que voit la personne (et de la page entière si demandé) ; rien ne déborde en largeur. */
export async function capturer(page: Page, nom: string, pageEntiere = false): Promise<void> {
  mkdirSync(DOSSIER_CAPTURES, { recursive: true });
  // Les icônes sont des masques chargés à part : on attend qu'elles soient là.
  await page.waitForLoadState('networkidle');
  const largeurs = await page.evaluate(() => ({
    contenu: document.documentElement.scrollWidth,
    fenetre: window.innerWidth,
  }));
  expect(largeurs.contenu, `débordement horizontal de ${nom}`).toBeLessThanOrEqual(
    largeurs.fenetre,
  );
  await page.screenshot({ path: resolve(DOSSIER_CAPTURES, `${nom}.png`), animations: 'disabled' });
  if (pageEntiere)
    await page.screenshot({
      path: resolve(DOSSIER_CAPTURES, `${nom}-page.png`),
      fullPage: true,
      animations: 'disabled',
    });
}

/** Remplit les deux étapes et crée le compte ; rend quand le tableau de bord est affiché. */
export async function configurerProprietaire(
  page: Page,
  p: Proprietaire = PROPRIETAIRE,
  capture?: string,
): Promise<void> {
  await expect(page.getByText("Initialisation de l'appareil maître")).toBeVisible();
  const identifiant = page.getByLabel('Identifiant du Propriétaire *');
  await expect(identifiant).toHaveValue('proprietaire');
  await identifiant.fill(p.identifiant);
  const pin = page.getByLabel('Code PIN personnel (6 chiffres) *');
  await pin.pressSequentially(`${p.pin.slice(0, 3)}ab${p.pin.slice(3)}9`);
  await expect(pin).toHaveValue(p.pin);
  if (capture) await capturer(page, `${capture}-etape1`);
  await page.getByRole('button', { name: 'Configurer ma structure' }).click();
  await page.getByLabel('Nom de votre structure').fill(p.structure);
  await page.getByLabel('Nom complet du signataire').fill(p.signataire);
  await expect(page.getByLabel('Ville de signature')).toHaveValue('Brazzaville');
  await expect(page.getByLabel('Fonction du signataire')).toHaveValue('Le Directeur');
  if (capture) await capturer(page, `${capture}-etape2`);
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  // La création hache le PIN (600 000 itérations) : sur une machine chargée, plus de 5 s.
  await expect(page.getByRole('heading', { name: `Tableau de bord — ${p.structure}` })).toBeVisible(
    { timeout: 30_000 },
  );
}

/** Saisit le PIN sur l'écran de verrouillage et valide. */
export async function saisirPin(page: Page, pin: string): Promise<void> {
  await page.getByLabel('Code PIN (6 chiffres) *').fill(pin);
  await page.getByRole('button', { name: "Déverrouiller l'application" }).click();
}

/** Ouvre une entrée du menu des modules (téléphone et bureau étroit) ou de la barre latérale. */
export async function ouvrirParMenu(page: Page, entree: string): Promise<void> {
  await page.getByRole('button', { name: 'Menu principal' }).click();
  await page
    .getByRole('navigation', { name: 'Menu des modules' })
    .getByRole('button', { name: entree, exact: true })
    .click();
}

/** Va vers un écran comme le ferait la personne : barre latérale ou en-tête au bureau, menu au téléphone. */
export async function allerVers(
  page: Page,
  format: NomFormat,
  cible: 'journal' | 'parametres' | 'accueil',
): Promise<void> {
  if (format === 'telephone') {
    const entree = {
      journal: 'Journal SHA-256',
      parametres: 'Paramètres',
      accueil: 'Tableau de bord',
    }[cible];
    await ouvrirParMenu(page, entree);
    return;
  }
  if (cible === 'parametres')
    await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
  else {
    const entree = { journal: 'Audit', accueil: 'Accueil' }[cible];
    await page
      .getByRole('navigation', { name: 'Navigation latérale' })
      .getByRole('button', { name: entree, exact: true })
      .click();
  }
}

/** Bascule le thème : bouton d'en-tête au bureau, entrée du menu au téléphone. */
export async function basculerTheme(
  page: Page,
  format: NomFormat,
  versSombre: boolean,
): Promise<void> {
  if (format === 'telephone') await ouvrirParMenu(page, versSombre ? 'Mode sombre' : 'Mode clair');
  else await page.getByRole('button', { name: 'Changer de thème' }).click();
  await expect(page.locator('html')).toHaveAttribute('data-theme', versSombre ? 'sombre' : 'clair');
}

/** Mesure gardée dans le rapport et affichée dans la sortie des essais. */
export function noterMesure(description: string): void {
  test.info().annotations.push({ type: 'mesure', description });
  console.log(`mesure — ${description}`);
}
