// Au téléphone (360 × 740) : création rapide lisible, passage au mode formation demandé avant
// d'abandonner une saisie, évaluation ouverte et message d'erreur amenés à l'écran.
import { expect, test, type Locator } from '@playwright/test';
import { COMPLEMENT_DEMANDE, deposerCsv, ligneCompte, ouvrirModule } from './modules-parcours';
import { capturer, configurerProprietaire, FORMATS, ouvrirParMenu } from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';

/** Vrai quand la boîte de l'élément est entièrement dans la fenêtre. */
async function dansLaFenetre(element: Locator): Promise<boolean> {
  return element.evaluate((el) => {
    const r = el.getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight;
  });
}

test.describe('écrans au téléphone', () => {
  test.use({ viewport: FORMATS.telephone });

  test('une valeur de 300 000 caractères ne fige pas la liste', async ({ page }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirModule(page, 'telephone', DEMANDES);
    await deposerCsv(
      page,
      'long.csv',
      `Code dossier;Pays & Consulat;Frais visa & centre${COMPLEMENT_DEMANDE.entete}\r\nDOS-X;${'A'.repeat(300_000)};1${COMPLEMENT_DEMANDE.valeurs}`,
    );
    await expect(ligneCompte(page)).toHaveText('1 élément');
    // Sans limite, la mise en page de la cellule (coupable partout) prenait plusieurs minutes.
    await expect(page.locator('tbody tr.tx-module__ligne').first()).toContainText('DOS-X');
    await capturer(page, 'liste-valeur-enorme-telephone');
  });

  test('création rapide : « Fermer » ne recouvre pas le titre', async ({ page }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirModule(page, 'telephone', 'Checklist anti-refus et pièces');
    await page.getByRole('button', { name: 'Ajouter Pièce justificative visa' }).click();
    await page.getByRole('button', { name: 'Créer rapidement : Dossier visa consulaire' }).click();
    const boite = page.getByRole('dialog', { name: 'Création rapide : Dossier visa consulaire' });
    const titre = boite.getByRole('heading', { name: 'Création rapide — Dossier visa consulaire' });
    const fermer = boite.getByRole('button', { name: 'Fermer', exact: true });
    const [t, f] = [await titre.boundingBox(), await fermer.boundingBox()];
    const chevauche =
      t!.x < f!.x + f!.width &&
      f!.x < t!.x + t!.width &&
      t!.y < f!.y + f!.height &&
      f!.y < t!.y + t!.height;
    expect(chevauche).toBe(false);
    await capturer(page, 'creation-rapide-titre-telephone');
    await fermer.click();
    await expect(boite).toHaveCount(0);
  });

  test('« S’entraîner sur ce formulaire » demande avant de passer en formation', async ({
    page,
  }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirModule(page, 'telephone', DEMANDES);
    await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
    await page.getByLabel(/^Pays & Consulat/).fill('Canada — Ambassade à Dakar');
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    const quitter = page.getByRole('dialog', { name: 'Quitter le formulaire en cours' });
    await expect(quitter).toBeVisible();
    // Rien n'a encore changé derrière la question.
    await expect(page.getByText('Mode formation — Données fictives isolées')).toHaveCount(0);
    await quitter.getByRole('button', { name: 'Continuer la saisie' }).click();
    await expect(page.getByLabel(/^Pays & Consulat/)).toHaveValue('Canada — Ambassade à Dakar');
    await expect(page.getByText('Mode formation — Données fictives isolées')).toHaveCount(0);

    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    await quitter.getByRole('button', { name: 'Quitter sans enregistrer' }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
    await expect(page.getByText(`Aucun élément enregistré dans ${DEMANDES}.`)).toBeVisible();
  });

  test('l’évaluation ouverte depuis une carte basse et son erreur viennent à l’écran', async ({
    page,
  }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirParMenu(page, 'Formation');
    const carte = page.getByRole('article', { name: 'Budget visa, justificatifs et devises' });
    await carte.scrollIntoViewIfNeeded();
    await carte.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
    const quiz = page.locator('.tx-formation__quiz');
    const titre = quiz.getByRole('heading', { name: /^Évaluation vérifiée — Budget/ });
    await expect(titre).toBeVisible();
    expect(await dansLaFenetre(titre)).toBe(true);

    await quiz.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
    const erreur = page.getByText(
      "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
    );
    await expect(erreur).toBeVisible();
    expect(await dansLaFenetre(erreur)).toBe(true);
    await capturer(page, 'formation-erreur-quiz-telephone');
  });
});
