// Formation : évaluation réussie à 16/20, puis une note plus basse qui ne fait rien baisser ;
// entraînement isolé en mode formation ; aide construite depuis le catalogue.
import { expect, test, type Page } from '@playwright/test';
import { lireStore } from './base-page';
import { ligneCompte } from './modules-parcours';
import {
  capturer,
  configurerProprietaire,
  FORMATS,
  ouvrirParMenu,
  PROPRIETAIRE,
  type NomFormat,
} from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';
// Options correctes des cinq questions pour le module des demandes, dans l'ordre.
const BONNES = [
  'Dossier visa consulaire',
  'Code dossier',
  'Fiche de suivi consulaire et calendrier anti-refus A4',
  "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
  "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
];
const MAUVAISES = [
  'Un compte cloud distant',
  'Clé API distante',
  'Aucun document',
  'Sur un serveur externe sur Internet',
  'Supprimer la base locale avant chaque saisie',
];

async function allerA(page: Page, format: NomFormat, entree: 'Formation' | 'Aide'): Promise<void> {
  if (format === 'telephone')
    await ouvrirParMenu(page, entree === 'Formation' ? 'Formation' : 'Aide interactive');
  else
    await page
      .getByRole('navigation', { name: 'Navigation latérale' })
      .getByRole('button', { name: entree, exact: true })
      .click();
}

async function evaluer(page: Page, bonnes: number): Promise<void> {
  const carte = page.getByRole('article', { name: DEMANDES });
  await carte.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
  const quiz = page.locator('.tx-formation__quiz');
  await expect(
    quiz.getByRole('heading', { name: `Évaluation vérifiée — ${DEMANDES} (notée sur 20)` }),
  ).toBeVisible();
  for (let i = 0; i < 5; i += 1) {
    await quiz
      .getByRole('group', { name: new RegExp(`^Question ${i + 1}/5`) })
      .getByRole('radio', { name: i < bonnes ? BONNES[i] : MAUVAISES[i] })
      .check();
  }
  await quiz.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
}

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`formation et aide (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('16/20 réussit, un 8/20 plus tard garde 16/20', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await allerA(page, format, 'Formation');
      await expect(
        page.getByRole('heading', { name: 'Formation officielle — TOLVEX Orsenne' }),
      ).toBeVisible();
      const carte = page.getByRole('article', { name: DEMANDES });
      await expect(carte).toContainText('À commencer');

      await carte.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
      await page.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
      await expect(
        page.getByText("Répondez à l'ensemble des 5 questions avant de valider votre évaluation."),
      ).toBeVisible();
      await page.getByRole('button', { name: 'Annuler' }).click();

      await evaluer(page, 4);
      // Après la correction, chaque question dit si elle était juste ; la fausse donne la bonne.
      await expect(page.locator('.tx-formation__juste')).toHaveCount(4);
      await expect(page.locator('.tx-formation__faux')).toHaveCount(1);
      await expect(
        page.getByText(
          `Évaluation réussie pour « ${DEMANDES} » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !`,
        ),
      ).toBeVisible();
      await expect(carte).toContainText('Note : 16/20');
      await expect(carte).toContainText('Réussi');
      await expect(page.getByText('Progression : 1 module(s) réussi(s) sur 5')).toBeVisible();
      await capturer(page, `formation-reussie-${format}`);

      await evaluer(page, 2);
      await expect(
        page.getByText(
          'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
        ),
      ).toBeVisible();
      await expect(carte).toContainText('Note : 16/20');
      await expect(carte).toContainText('Réussi');
      const [progression] = await lireStore<Record<string, unknown>>(page, 'formation');
      expect(progression).toMatchObject({
        id: `${PROPRIETAIRE.signataire}::module1`,
        note: 16,
        etat: 'reussi',
        reference: expect.stringMatching(/^CERT-KRN-MODULE1-\d{4}$/),
      });
    });

    test('entraînement isolé puis aide du module', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await allerA(page, format, 'Formation');
      await page
        .getByRole('article', { name: DEMANDES })
        .getByRole('button', { name: "S'entraîner en mode formation" })
        .click();
      await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
      await expect(page.getByRole('heading', { name: DEMANDES, exact: true })).toBeVisible();
      await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
      await page.getByLabel(/^Pays & Consulat/).fill('Essai formation');
      expect(
        await page.evaluate(() => localStorage.getItem('tolvex-draft-module1-form')),
      ).toContain('Essai formation');
      expect(await page.evaluate(() => localStorage.getItem('tolvex-draft-module1-op'))).toBeNull();
      for (const [libelle, valeur] of [
        ['N° formulaire officiel', 'F-1'],
        ['Durée séjour', '3'],
        ['Frais visa & centre', '1000'],
        ['Déjà réglé', '0'],
      ]) {
        await page.getByLabel(new RegExp(`^${libelle}`)).fill(valeur!);
      }
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
      await expect(ligneCompte(page)).toHaveText('1 élément');
      const [fiche] = await lireStore<Record<string, unknown>>(page, 'demandes_visa');
      expect(fiche).toMatchObject({ est_formation: true, destination_consulat: 'Essai formation' });
      expect((await lireStore<{ action: string }>(page, 'journal')).map((e) => e.action)).toEqual([
        'INITIALISATION',
      ]);

      await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
      await expect(page.getByText(`Aucun élément enregistré dans ${DEMANDES}.`)).toBeVisible();

      await allerA(page, format, 'Aide');
      await expect(
        page.getByRole('heading', { name: 'Aide interactive hors ligne — TOLVEX Orsenne' }),
      ).toBeVisible();
      await page.getByRole('tab', { name: 'Demandes' }).click();
      await expect(
        page.getByText(
          /Renseignez les champs obligatoires : Code dossier, Pays & Consulat, Catégorie visa, N° formulaire officiel, Date départ prévue, Durée séjour \(j\), Frais visa & centre, Déjà réglé, Statut dossier\./,
        ),
      ).toBeVisible();
      await capturer(page, `aide-demandes-${format}`);
      await page.getByRole('button', { name: `Ouvrir ${DEMANDES}` }).click();
      await expect(page.getByRole('heading', { name: DEMANDES, exact: true })).toBeVisible();
    });
  });
}
