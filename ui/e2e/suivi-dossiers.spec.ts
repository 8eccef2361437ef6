// Suivi des dossiers dans Chromium, au bureau et au téléphone : trois demandes à défauts connus et
// une propre ; le cockpit « À faire » liste exactement les constats attendus, l'écran « Dossier »
// montre les fiches de chaque module et ses contrôles, le PDF du dossier (lu par pdftotext) aussi.
import { expect, type Page, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { ouvrirModule } from './modules-parcours';
import { capturer, configurerProprietaire, FORMATS } from './parcours-acces';
import { semerDossiers } from './suivi-semis';

function bloc(page: Page, nom: string) {
  return page
    .getByRole('region', { name: 'À faire' })
    .getByRole('region', { name: nom, exact: true });
}

for (const format of ['bureau', 'telephone'] as const) {
  test.describe(`suivi des dossiers (${format})`, () => {
    test.use({ viewport: FORMATS[format], acceptDownloads: true });

    test('cockpit, écran du dossier et dossier complet PDF', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await semerDossiers(page);
      // Fiches écrites sous l'interface : la copie mémoire des tables se relit au rechargement.
      await page.reload();

      const bloquants = bloc(page, 'Bloquants');
      await expect(bloquants.locator('.tx-dossier__constat')).toHaveCount(3);
      await expect(bloquants.locator('.tx-dossier__constat strong')).toHaveText([
        'SUIVI-DEPART · États-Unis — Ambassade US — Rendez-vous après le départ',
        'SUIVI-PASSEPORT · France — TLScontact — Passeport insuffisamment valide',
        'SUIVI-PASSEPORT · France — TLScontact — Pièce critique manquante avant rendez-vous',
      ]);
      await expect(
        bloc(page, 'Impayés avant départ').locator('.tx-dossier__constat strong'),
      ).toHaveText(['SUIVI-DEPART · États-Unis — Ambassade US — Impayé avant départ']);
      await expect(
        bloc(page, 'Pièces manquantes').locator('.tx-dossier__constat strong'),
      ).toHaveText([
        'SUIVI-PASSEPORT · France — TLScontact — Pièce critique manquante avant rendez-vous',
      ]);
      const semaine = bloc(page, 'Cette semaine');
      await expect(semaine.locator('.tx-cockpit__item')).toHaveCount(1);
      await expect(semaine.locator('.tx-cockpit__item')).toContainText('Rendez-vous');
      await expect(semaine.locator('.tx-cockpit__item')).toContainText('SUIVI-PASSEPORT');
      await expect(
        page.getByRole('img', { name: /^30 prochains jours : 2 rendez-vous et 1 départs$/ }),
      ).toBeVisible();
      // Le dossier propre n'apparaît nulle part.
      await expect(page.getByRole('region', { name: 'À faire' })).not.toContainText('SUIVI-PROPRE');
      await capturer(page, `suivi-cockpit-${format}`, true);

      // Recherche globale par téléphone, puis l'écran du dossier.
      await page.getByLabel('Rechercher un dossier').fill('060000001');
      await page.getByRole('list', { name: 'Dossiers trouvés' }).getByRole('button').click();
      const ecran = page.getByRole('region', { name: 'Dossier SUIVI-PASSEPORT' });
      await expect(ecran.getByRole('heading', { name: 'Dossier SUIVI-PASSEPORT' })).toBeVisible();
      await expect(ecran.getByText('Jean Passeport')).toBeVisible();
      await expect(ecran.getByRole('heading', { name: 'Pièces Anti-Refus (7)' })).toBeVisible();
      await expect(ecran.getByRole('heading', { name: 'Rendez-vous (1)' })).toBeVisible();
      await expect(ecran.getByRole('heading', { name: 'Départ (0)' })).toBeVisible();
      await expect(ecran.getByRole('heading', { name: 'Budget Visa (0)' })).toBeVisible();
      await expect(ecran.getByRole('heading', { name: 'Contrôles anti-refus (2)' })).toBeVisible();
      await expect(ecran.locator('.tx-dossier__constat strong')).toHaveText([
        'Passeport insuffisamment valide',
        'Pièce critique manquante avant rendez-vous',
      ]);
      await expect(ecran.locator('.tx-dossier__chrono-aujourdhui')).toContainText("Aujourd'hui");
      await capturer(page, `suivi-dossier-${format}`, true);

      // Une fiche liée s'ouvre en fiche détaillée.
      await ecran.getByRole('button', { name: /^RDV-DEPOT/ }).click();
      const fiche = page.getByRole('dialog', { name: 'Rendez-vous — RDV-DEPOT' });
      await expect(fiche.getByText('TLScontact Centre-Ville · 09h15')).toBeVisible();
      await fiche.getByRole('button', { name: 'Fermer', exact: true }).click();

      // Le dossier complet en PDF, lu par pdftotext.
      await ecran.getByRole('button', { name: 'Dossier complet PDF' }).click();
      const visionneuse = page.getByRole('dialog', {
        name: 'Visualiseur PDF A4 : Dossier complet — SUIVI-PASSEPORT',
      });
      await expect(visionneuse).toBeVisible();
      const [pdf] = await Promise.all([
        page.waitForEvent('download'),
        visionneuse.getByRole('button', { name: 'Enregistrer PDF' }).click(),
      ]);
      expect(pdf.suggestedFilename()).toBe('dossier-SUIVI-PASSEPORT-portrait.pdf');
      // Cellules coupées sur plusieurs lignes : les blancs sont ramenés à une espace.
      const texte = execFileSync('pdftotext', [await pdf.path(), '-'], {
        encoding: 'utf8',
      }).replace(/\s+/g, ' ');
      for (const attendu of [
        'DOSSIER COMPLET — SUIVI-PASSEPORT',
        'Demande',
        'Jean Passeport',
        'Pièces Anti-Refus',
        'RDV-DEPOT',
        'Argent',
        'Reste à payer',
        'Chronologie',
        "Aujourd'hui",
        'Passeport insuffisamment valide',
        'Pièce critique manquante avant rendez-vous',
        'Signature et cachet',
      ])
        expect(texte, attendu).toContain(attendu);
      await page.keyboard.press('Escape');
      await expect(visionneuse).toHaveCount(0);

      // Supprimer les demandes annonce d'abord les fiches liées, par module.
      await ouvrirModule(page, format, 'Demandes de visa et consulats');
      await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
      await page.getByRole('button', { name: 'Supprimer (3)' }).click();
      const confirmation = page.getByRole('dialog', { name: 'Confirmer la suppression' });
      await expect(confirmation).toContainText(
        "23 fiche(s) d'autres modules désignent encore ce dossier (Pièces Anti-Refus : 19, Rendez-vous : 2, Départ : 1, Budget Visa : 1)",
      );
      await confirmation.getByRole('button', { name: 'Annuler' }).click();
    });
  });
}
