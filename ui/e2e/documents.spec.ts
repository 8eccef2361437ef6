// Documents A4 dans Chromium, au bureau et au téléphone : aperçu paginé d'une liste de 40 fiches,
// zoom, orientation mémorisée, export PDF téléchargé et lu par pdfinfo.
import { expect, type Page, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { ajouterDansStore } from './base-page';
import { ouvrirModule } from './modules-parcours';
import { capturer, configurerProprietaire, FORMATS, type NomFormat } from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';

async function semerDemandes(page: Page, n: number): Promise<void> {
  for (let i = 0; i < n; i += 1) {
    const horodatage = new Date(Date.UTC(2027, 0, 1, 0, 0, n - i)).toISOString();
    await ajouterDansStore(page, 'demandes_visa', {
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
      code_dossier: `DOS-${String(i + 1).padStart(3, '0')}`,
      destination_consulat: `Consulat ${i + 1}`,
      type_visa: 'Affaires / Conférence',
      numero_formulaire: `F-${i + 1}`,
      date_depart: '02/01/2027',
      duree_jours: 10,
      montant_attendu: 1000,
      montant_verse: 400,
      reste_a_payer: 600,
      statut: 'En cours',
      est_exemple: false,
      est_formation: false,
      version_enregistrement: 1,
      cree_le: horodatage,
      modifie_le: horodatage,
    });
  }
}

async function outil(page: Page, format: NomFormat, nom: string) {
  if (format === 'telephone') await page.getByRole('button', { name: /^Outils/ }).click();
  await page.getByRole('button', { name: nom, exact: true }).click();
}

function pdfinfo(chemin: string): string {
  return execFileSync('pdfinfo', [chemin], { encoding: 'utf8' });
}

for (const format of ['bureau', 'telephone'] as const) {
  test.describe(`documents (${format})`, () => {
    test.use({ viewport: FORMATS[format], acceptDownloads: true });

    test('aperçu paginé, zoom, orientation mémorisée, export PDF', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await semerDemandes(page, 40);
      // Le tableau de bord a déjà chargé la copie mémoire des tables (cockpit « À faire ») : des
      // fiches écrites par-dessous l'interface ne s'y voient qu'après un rechargement.
      await page.reload();
      await ouvrirModule(page, format, DEMANDES);
      await expect(page.locator('.tx-module__compte').first()).toHaveText('40 éléments');

      await outil(page, format, 'Aperçu');
      const visionneuse = page.getByRole('dialog', {
        name: `Visualiseur PDF A4 : État — ${DEMANDES}`,
      });
      await expect(visionneuse).toBeVisible();
      // Liste en paysage par défaut, découpée comme son PDF (l'écrivain se charge d'abord).
      const numero = visionneuse.locator('.tx-visionneuse__page');
      await expect(numero).toHaveText(/^Page 1 \/ \d+$/, { timeout: 30_000 });
      await expect(visionneuse.locator('.tx-feuille__table tbody tr').first()).toBeVisible();
      await expect(visionneuse.getByRole('button', { name: 'Préc.' })).toBeDisabled();
      await capturer(page, `documents-apercu-paysage-${format}`);

      const pourcent = visionneuse.locator('.tx-visionneuse__pourcent');
      const depart = Number.parseInt((await pourcent.textContent()) ?? '', 10);
      if (format === 'bureau') expect(depart).toBe(100);
      else expect(depart).toBeLessThan(100);
      await visionneuse.getByRole('button', { name: 'Zoom avant' }).click();
      await expect(pourcent).toHaveText(`${Math.round(depart + 12)} %`);
      await visionneuse.getByRole('button', { name: 'Zoom arrière' }).click();
      await visionneuse.getByRole('button', { name: 'Zoom arrière' }).click();
      // Jamais sous 20 %.
      await expect(pourcent).toHaveText(`${Math.max(20, Math.round(depart - 12))} %`);
      await visionneuse.getByRole('button', { name: 'Largeur' }).click();
      await expect(pourcent).toHaveText(`${depart} %`);

      // Portrait : les deux pages du PDF (et non trois pages de 16 lignes) ; totaux et signature
      // sur la dernière page seulement.
      await visionneuse
        .getByRole('radiogroup', { name: 'Orientation A4' })
        .getByRole('radio', { name: 'Portrait' })
        .click();
      await expect(numero).toHaveText('Page 1 / 2', { timeout: 30_000 });
      const lignes = visionneuse.locator('.tx-feuille__table tbody tr');
      const premiere = await lignes.count();
      expect(premiere).toBeGreaterThan(16);
      await expect(visionneuse.getByText('TOTAL (40)')).toHaveCount(0);
      await visionneuse.getByRole('button', { name: 'Suiv.' }).click();
      await expect(numero).toHaveText('Page 2 / 2');
      await expect(visionneuse.getByRole('button', { name: 'Suiv.' })).toBeDisabled();
      await expect(lignes).toHaveCount(40 - premiere + 1);
      await expect(visionneuse.getByText('TOTAL (40)')).toBeVisible();
      await expect(visionneuse.getByText('40 000 FCFA')).toBeVisible();
      await expect(visionneuse.getByText('Signature et cachet')).toBeVisible();
      await capturer(page, `documents-apercu-portrait-${format}`);

      // « Enregistrer PDF » : un téléchargement hors de l'hôte, lisible par pdfinfo.
      const [telechargement] = await Promise.all([
        page.waitForEvent('download'),
        visionneuse.getByRole('button', { name: 'Enregistrer PDF' }).click(),
      ]);
      expect(telechargement.suggestedFilename()).toMatch(/^module1-portrait-\d+\.pdf$/);
      const info = pdfinfo(await telechargement.path());
      expect(info).toMatch(/Pages:\s+2\n/);
      expect(info).toMatch(/595\.28 x 841\.89 pts \(A4\)/);
      await expect(visionneuse.getByRole('status')).toContainText(
        'téléchargé. (Portrait (A4 vertical))',
      );

      // « Imprimer » puis Échap : le visualiseur se ferme sans attendre le retrait du cadre.
      await visionneuse.getByRole('button', { name: 'Imprimer' }).click();
      await expect(visionneuse.getByRole('status')).toContainText('Aperçu d', { timeout: 2000 });
      await page.waitForTimeout(400);
      await page.keyboard.press('Escape');
      await expect(visionneuse).toHaveCount(0, { timeout: 1000 });
      // Le choix fait dans le visualiseur reste celui de la liste.
      if (format === 'telephone') await page.getByRole('button', { name: /^Outils/ }).click();
      await expect(
        page
          .getByRole('radiogroup', { name: 'Orientation du document A4 (impression et PDF)' })
          .getByRole('radio', { name: 'Portrait' }),
      ).toHaveAttribute('aria-checked', 'true');
      const memoire = await page.evaluate(() =>
        JSON.parse(localStorage.getItem('tolvex-doc-orientation-v1') ?? '{}'),
      );
      expect(memoire.liste).toBe('portrait');
      if (format === 'telephone') await page.getByRole('button', { name: /^Outils/ }).click();

      // La fiche : « Exporter PDF » au bureau, « PDF interne » (visualiseur) au téléphone.
      if (format === 'bureau') {
        await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
        const [pdf] = await Promise.all([
          page.waitForEvent('download'),
          page.getByRole('button', { name: 'Exporter PDF', exact: true }).click(),
        ]);
        expect(pdf.suggestedFilename()).toMatch(/^module1-portrait-\d+\.pdf$/);
        expect(pdfinfo(await pdf.path())).toMatch(/Pages:\s+1\n/);
        await expect(page.getByText(/téléchargé\. \(Portrait \(A4 vertical\)\)$/)).toBeVisible();
      } else {
        await page.locator('.tx-module__table-tel tbody tr').first().click();
        await page.getByRole('button', { name: 'PDF interne' }).click();
        const fiche = page.getByRole('dialog', {
          name: 'Visualiseur PDF A4 : Dossier visa consulaire',
        });
        await expect(fiche).toBeVisible();
        await expect(fiche.getByText('Page 1 / 1', { exact: true })).toBeVisible();
        await capturer(page, 'documents-fiche-telephone');
        const [pdf] = await Promise.all([
          page.waitForEvent('download'),
          fiche.getByRole('button', { name: 'Enregistrer PDF' }).click(),
        ]);
        expect(pdfinfo(await pdf.path())).toMatch(/Pages:\s+1\n/);
      }
    });
  });
}

test.describe('barre de sélection au téléphone', () => {
  test.use({ viewport: FORMATS.telephone, acceptDownloads: true });

  test('ses actions restent dans la barre et la page ne défile pas en largeur', async ({
    page,
  }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await semerDemandes(page, 3);
    await page.reload();
    // DejaVu Sans, police de repli large d'un Linux sans Noto : « Exporter PDF sélection »
    // sortait alors de 7 px de sa barre.
    await page.addStyleTag({ content: 'body, button { font-family: "DejaVu Sans" !important }' });
    await ouvrirModule(page, 'telephone', DEMANDES);
    await page.getByRole('checkbox', { name: 'Sélectionner DOS-002' }).check();
    const barre = page.getByRole('region', { name: 'Sélection' });
    await expect(barre).toContainText('1 élément(s) sélectionné(s) sur 3 affiché(s)');
    const cadre = (await barre.boundingBox())!;
    for (const nom of ['Supprimer (1)', 'Exporter PDF sélection']) {
      const b = (await barre.getByRole('button', { name: nom }).boundingBox())!;
      expect(b.x, nom).toBeGreaterThanOrEqual(cadre.x);
      expect(b.x + b.width, nom).toBeLessThanOrEqual(cadre.x + cadre.width);
    }
    // capturer vérifie aussi scrollWidth ≤ innerWidth.
    await capturer(page, 'documents-selection-telephone');
    const [pdf] = await Promise.all([
      page.waitForEvent('download'),
      barre.getByRole('button', { name: 'Exporter PDF sélection' }).click(),
    ]);
    expect(pdfinfo(await pdf.path())).toMatch(/Pages:\s+1\n/);
  });
});

test.describe('export direct avec des caractères sans police', () => {
  test.use({ viewport: FORMATS.bureau, acceptDownloads: true });

  test('« Exporter PDF » le dit avant d’enregistrer ; « Annuler » n’enregistre rien', async ({
    page,
  }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ajouterDansStore(page, 'demandes_visa', {
      id: '00000000-0000-4000-8000-000000000001',
      code_dossier: 'DOS-BJ',
      destination_consulat: 'Consulat de 北京',
      statut: 'En cours',
      est_exemple: false,
      est_formation: false,
      version_enregistrement: 1,
      cree_le: '2027-01-01T00:00:00.000Z',
      modifie_le: '2027-01-01T00:00:00.000Z',
    });
    await page.reload();
    await ouvrirModule(page, 'bureau', DEMANDES);
    await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
    const exporter = page.getByRole('button', { name: 'Exporter PDF', exact: true });
    const question = page.getByRole('dialog', { name: 'Caractères absents du PDF' });
    let telechargements = 0;
    page.on('download', () => {
      telechargements += 1;
    });
    await exporter.click();
    await expect(question.getByRole('alert')).toHaveText(
      'Caractères que le PDF ne peut pas dessiner (absents du fichier enregistré) : 北 京',
      { timeout: 30_000 },
    );
    await capturer(page, 'documents-export-caracteres-absents');
    await question.getByRole('button', { name: 'Annuler' }).click();
    await expect(page.getByText('Export PDF annulé.')).toBeVisible();
    expect(telechargements).toBe(0);

    await exporter.click();
    const [pdf] = await Promise.all([
      page.waitForEvent('download'),
      question.getByRole('button', { name: 'Enregistrer quand même' }).click(),
    ]);
    expect(pdfinfo(await pdf.path())).toMatch(/Pages:\s+1\n/);
  });
});
