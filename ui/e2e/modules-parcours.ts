// Gestes des essais des écrans de module : ouvrir un module comme le ferait la personne, lire
// le compte de la liste, remplir un formulaire par ses libellés.
import { expect, type Page } from '@playwright/test';
import { configurerProprietaire, ouvrirParMenu, type NomFormat } from './parcours-acces';

/** Barre latérale au bureau, menu des modules au téléphone ; attend la liste du module. */
export async function ouvrirModule(page: Page, format: NomFormat, nom: string): Promise<void> {
  if (format === 'telephone') await ouvrirParMenu(page, nom);
  else
    await page
      .getByRole('navigation', { name: 'Navigation latérale' })
      .getByRole('button', { name: nom })
      .click();
  await expect(page.getByRole('heading', { name: nom, exact: true })).toBeVisible();
}

export async function chargerExemples(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await expect(page.getByRole('button', { name: 'Charger des exemples (5 modules)' })).toHaveCount(
    0,
  );
}

/** Page neuve au bureau : propriétaire configuré, exemples chargés (sauf `exemples: false`),
 * puis le module `nom` ouvert. */
export async function ouvrirModuleNeuf(
  page: Page,
  nom: string,
  { exemples = true }: { exemples?: boolean } = {},
): Promise<void> {
  await page.goto('/');
  await configurerProprietaire(page);
  if (exemples) await chargerExemples(page);
  await ouvrirModule(page, 'bureau', nom);
}

/** Dépose un fichier CSV dans le champ d'import, comme le choix d'un fichier. */
export async function deposerCsv(page: Page, nom: string, texte: string): Promise<void> {
  await page.getByLabel('Fichier CSV à importer').setInputFiles({
    name: nom,
    mimeType: 'text/csv',
    buffer: Buffer.from(texte, 'utf8'),
  });
}

/** Ligne de compte sous le titre du module. */
export function ligneCompte(page: Page) {
  return page.locator('.tx-module__compte').first();
}

/** Remplit des champs désignés par le début de leur libellé (« Pays & Consulat » pour « Pays & Consulat * »). */
export async function remplir(
  page: Page,
  valeurs: Record<string, string>,
  portee = page.locator('body'),
): Promise<void> {
  for (const [libelle, valeur] of Object.entries(valeurs)) {
    await portee
      .getByLabel(new RegExp(`^${libelle.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`))
      .fill(valeur);
  }
}

/** Champs obligatoires d'une demande de visa que les défauts ne remplissent pas. */
export const DEMANDE = {
  'Pays & Consulat': 'Sénégal — Consulat de France à Dakar',
  'N° formulaire officiel': 'FRA-DKR-2027-118',
  'Durée séjour': '21',
  'Frais visa & centre': '85 000',
  'Déjà réglé': '35000',
};

/**
 * Colonnes obligatoires d'une demande (hors code, destination et frais) et leurs valeurs : l'import
 * contrôle chaque ligne comme le formulaire.
 */
export const COMPLEMENT_DEMANDE = {
  entete:
    ';Catégorie visa;N° formulaire officiel;Date départ prévue;Durée séjour (j);Déjà réglé;Statut dossier',
  valeurs: ';Schengen Court Séjour (C);F-1;18/02/2027;21;0;Constitution dossier',
};
