// Reprises de la session au bureau : le verrou repart sur le compte de la propriétaire même quand
// un collaborateur est stocké avant elle, et une identité non enregistrée ne change aucun montant.
import { expect, test, type Page } from '@playwright/test';
import { ajouterDansStore, compteRole } from './base-page';
import { chargerExemples, ouvrirModule } from './modules-parcours';
import {
  allerVers,
  configurerProprietaire,
  FORMATS,
  PROPRIETAIRE,
  saisirPin,
} from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';

test.use({ viewport: FORMATS.bureau });

const tableauDeBord = (page: Page) => page.getByRole('heading', { name: /^Tableau de bord — / });

test('la propriétaire verrouille : le compte proposé est le sien, au bouton et après rechargement', async ({
  page,
}) => {
  await page.goto('/');
  await configurerProprietaire(page);
  // Clé plus petite que toute autre : ce collaborateur est le premier compte lu du magasin.
  await ajouterDansStore(page, 'comptes', {
    ...compteRole('bruno', 'Bruno Massamba', 'operateur', '135790'),
    id: '00000000-0000-4000-8000-000000000001',
  });
  await page.reload();
  await expect(tableauDeBord(page)).toBeVisible();

  await page.getByRole('button', { name: 'Verrouiller la session' }).click();
  const compte = page.getByLabel('Compte *');
  await expect(compte.locator('option').first()).toHaveAttribute('value', 'bruno');
  await expect(compte).toHaveValue(PROPRIETAIRE.identifiant.trim());

  await page.reload();
  await expect(compte).toHaveValue(PROPRIETAIRE.identifiant.trim());
  await saisirPin(page, PROPRIETAIRE.pin);
  await expect(tableauDeBord(page)).toBeVisible();
});

test('un pays choisi sans « Enregistrer l’identité » : la sortie demande et les montants gardent leur devise', async ({
  page,
}) => {
  await page.goto('/');
  await configurerProprietaire(page);
  await chargerExemples(page);
  const encaisse = page.locator('.tx-module__indicateur').filter({ hasText: 'Total encaissé' });
  await ouvrirModule(page, 'bureau', DEMANDES);
  await expect(encaisse).toContainText('FCFA');

  await allerVers(page, 'bureau', 'parametres');
  const pays = page.getByLabel('Pays & devise');
  await pays.selectOption('CD');
  const laterale = page.getByRole('navigation', { name: 'Navigation latérale' });
  await laterale.getByRole('button', { name: DEMANDES }).click();
  const dialogue = page.getByRole('dialog', { name: 'Quitter le formulaire en cours' });
  await expect(dialogue).toBeVisible();
  await dialogue.getByRole('button', { name: 'Quitter sans enregistrer' }).click();
  await expect(page.getByRole('heading', { name: DEMANDES, exact: true })).toBeVisible();
  await expect(encaisse).toContainText('FCFA');
  await expect(encaisse).not.toContainText('CDF');

  // Le brouillon est laissé : le pays enregistré revient ; enregistré cette fois, il s'applique.
  await allerVers(page, 'bureau', 'parametres');
  await expect(pays).toHaveValue('CG');
  await pays.selectOption('CD');
  await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
  await expect(page.getByText('Identité et préférences documentaires enregistrées.')).toBeVisible();
  await laterale.getByRole('button', { name: DEMANDES }).click();
  await expect(dialogue).toHaveCount(0);
  await expect(encaisse).toContainText('CDF');
});
