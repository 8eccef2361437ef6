// Écrans de module sur le poste principal, au bureau et au téléphone : création depuis les
// défauts, liste et indicateurs, protection de la saisie, brouillon, création rapide, rôles.
import { expect, test } from '@playwright/test';
import { ajouterDansStore, compteRole, lireStore } from './base-page';
import { chargerExemples, DEMANDE, ligneCompte, ouvrirModule, remplir } from './modules-parcours';
import {
  capturer,
  configurerProprietaire,
  FORMATS,
  ouvrirParMenu,
  PROPRIETAIRE,
  saisirPin,
  type NomFormat,
} from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';
const PIECES = 'Checklist anti-refus et pièces';

function aujourdHui(): string {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')}/${d.getFullYear()}`;
}

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`modules (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('création d’une demande, liste, indicateurs, sortie protégée et brouillon', async ({
      page,
    }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await ouvrirModule(page, format, DEMANDES);
      await expect(page.getByText(`Aucun élément enregistré dans ${DEMANDES}.`)).toBeVisible();

      await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
      await expect(
        page.getByRole('heading', { name: 'Enregistrer — Dossier visa consulaire' }),
      ).toBeVisible();
      await expect(page.getByLabel(/^Code dossier/)).toHaveValue(/^DOS-\d{4}-\d{4}$/);
      await expect(page.getByLabel(/^Date départ prévue/)).toHaveValue(aujourdHui());
      await expect(page.getByLabel(/^Catégorie visa/)).toHaveValue('Schengen Court Séjour (C)');
      await expect(page.getByLabel(/^Statut dossier/)).toHaveValue('Constitution dossier');
      await remplir(page, DEMANDE);
      await expect(page.getByLabel(/^Reste frais/)).toHaveValue('50 000 FCFA');
      await expect(page.getByLabel(/^Frais visa & centre/)).toHaveValue('85 000');
      await capturer(page, `module1-formulaire-rempli-${format}`);
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();

      await expect(page.getByText('Enregistrement créé avec succès.')).toBeVisible();
      await expect(ligneCompte(page)).toHaveText('1 élément');
      const indicateurs = page.locator('.tx-module__indicateur');
      await expect(indicateurs.filter({ hasText: 'Total demandes' })).toContainText('1');
      await expect(indicateurs.filter({ hasText: 'Total encaissé' })).toContainText('35 000 FCFA');
      await expect(indicateurs.filter({ hasText: 'Reste à recouvrer' })).toContainText(
        '50 000 FCFA',
      );
      await expect(page.locator('tbody').getByText(/^DOS-\d{4}-\d{4}$/)).toBeVisible();
      const [fiche] = await lireStore<Record<string, unknown>>(page, 'demandes_visa');
      expect(fiche).toMatchObject({
        montant_attendu: 85000,
        montant_verse: 35000,
        reste_a_payer: 50000,
        est_exemple: false,
        est_formation: false,
      });

      // Fiche et récapitulatif WhatsApp (hors de l'hôte : nouvel onglet vers le lien de discussion).
      if (format === 'telephone')
        await page.locator('tbody td.tx-module__cliquable').first().click();
      else await page.getByRole('button', { name: 'Ouvrir', exact: true }).click();
      await expect(
        page.getByRole('heading', { name: /^Fiche Dossier visa consulaire — DOS-/ }),
      ).toBeVisible();
      await page.context().route('https://wa.me/**', (route) => route.abort());
      const [requete] = await Promise.all([
        page.context().waitForEvent('request', (r) => r.url().startsWith('https://wa.me/')),
        page.getByRole('button', { name: 'WhatsApp' }).click(),
      ]);
      const adresse = new URL(requete.url());
      expect(`${adresse.origin}${adresse.pathname}`).toBe('https://wa.me/242064801212');
      const message = adresse.searchParams.get('text')!;
      expect(message.split('\n').slice(0, 3)).toEqual([
        `*${PROPRIETAIRE.structure} — Dossier visa consulaire*`,
        expect.stringMatching(/^- Code dossier : DOS-\d{4}-\d{4}$/),
        '- Pays & Consulat : Sénégal — Consulat de France à Dakar',
      ]);
      expect(message).toContain('- Frais visa & centre : 85 000 FCFA');
      await expect(
        page.getByText('WhatsApp ouvert avec le récapitulatif de la fiche.'),
      ).toBeVisible();
      await page.evaluate(() => window.dispatchEvent(new Event('tolvex-back')));
      await expect(ligneCompte(page)).toHaveText('1 élément');

      // Formulaire modifié puis navigation par le menu : la coquille demande confirmation.
      await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
      await remplir(page, { 'Pays & Consulat': 'Canada — Ambassade à Dakar' });
      if (format === 'telephone') await ouvrirParMenu(page, PIECES);
      else
        await page
          .getByRole('navigation', { name: 'Navigation latérale' })
          .getByRole('button', { name: PIECES })
          .click();
      const quitter = page.getByRole('dialog', { name: 'Quitter le formulaire en cours' });
      await expect(quitter).toBeVisible();
      await quitter.getByRole('button', { name: 'Continuer la saisie' }).click();
      await expect(page.getByLabel(/^Pays & Consulat/)).toHaveValue('Canada — Ambassade à Dakar');

      // Sortie par « Annuler » : la fenêtre du module ; « Abandonner » efface le brouillon.
      await page.locator('.tx-module__formulaire').getByRole('button', { name: 'Annuler' }).click();
      const modifications = page.getByRole('dialog', { name: 'Modifications non enregistrées' });
      await expect(modifications).toBeVisible();
      await capturer(page, `module1-sortie-protegee-${format}`);
      await modifications.getByRole('button', { name: 'Abandonner' }).click();
      await expect(ligneCompte(page)).toHaveText('1 élément');
      await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
      await expect(page.getByLabel(/^Pays & Consulat/)).toHaveValue('');

      // Saisie interrompue par un rechargement : le brouillon est proposé, jamais repris d'office.
      await remplir(page, { 'Pays & Consulat': 'Japon — Ambassade à Tokyo' });
      await page.reload();
      await ouvrirModule(page, format, DEMANDES);
      await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
      const offre = page.getByRole('dialog', { name: 'Brouillon non enregistré' });
      await expect(offre).toBeVisible();
      await capturer(page, `module1-brouillon-propose-${format}`);
      await offre
        .getByRole('button', { name: /^Reprendre le brouillon du \d{2}\/\d{2}\/\d{4} à / })
        .click();
      await expect(page.getByLabel(/^Pays & Consulat/)).toHaveValue('Japon — Ambassade à Tokyo');
    });

    test('création rapide d’un dossier depuis une pièce', async ({ page }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await ouvrirModule(page, format, PIECES);
      await page.getByRole('button', { name: 'Ajouter Pièce justificative visa' }).click();
      await page
        .getByRole('button', { name: 'Créer rapidement : Dossier visa consulaire' })
        .click();
      const boite = page.getByRole('dialog', { name: 'Création rapide : Dossier visa consulaire' });
      await expect(
        boite.getByRole('heading', { name: 'Création rapide — Dossier visa consulaire' }),
      ).toBeVisible();
      await boite.getByRole('button', { name: 'Créer et sélectionner' }).click();
      await expect(boite.getByText('Le champ « Pays & Consulat » est obligatoire.')).toBeVisible();
      await remplir(page, DEMANDE, boite);
      await capturer(page, `module2-creation-rapide-${format}`);
      await boite.getByRole('button', { name: 'Créer et sélectionner' }).click();
      await expect(boite).toHaveCount(0);
      await expect(page.getByLabel(/^Dossier visa/)).toHaveValue(/^DOS-\d{4}-\d{4}$/);
      const code = await page.getByLabel(/^Dossier visa/).inputValue();
      await expect(
        page.getByText(`Dossier visa consulaire « ${code} » créé et sélectionné.`),
      ).toBeVisible();

      await remplir(page, {
        'Document précis': 'Relevés bancaires tamponnés',
        'Coût obtention': '5000',
        'Déjà payé': '0',
      });
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
      await expect(page.getByText('Enregistrement créé avec succès.')).toBeVisible();
      const [piece] = await lireStore<Record<string, unknown>>(page, 'pieces_antirefus');
      expect(piece).toMatchObject({
        code_dossier: code,
        montant_attendu: 5000,
        reste_a_payer: 5000,
      });
      const demandes = await lireStore<Record<string, unknown>>(page, 'demandes_visa');
      expect(demandes.map((d) => d.code_dossier)).toEqual([code]);
    });

    test('un opérateur crée et modifie mais ne voit aucune commande de suppression', async ({
      page,
      context,
    }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await chargerExemples(page);
      await ajouterDansStore(
        page,
        'comptes',
        compteRole('omar', 'Omar Ndiaye', 'operateur', '135790'),
      );
      const fenetre = await context.newPage();
      await fenetre.goto('/');
      await fenetre.getByLabel('Compte *').selectOption('omar');
      await saisirPin(fenetre, '135790');
      await ouvrirModule(fenetre, format, DEMANDES);
      await expect(ligneCompte(fenetre)).toHaveText('3 éléments (exemples)');
      await fenetre.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
      await expect(fenetre.getByText('3 élément(s) sélectionné(s)')).toBeVisible();
      await expect(fenetre.getByRole('button', { name: /Supprimer/ })).toHaveCount(0);
      if (format === 'telephone') {
        await fenetre.getByRole('button', { name: 'Actions pour KRN-2026-001' }).click();
        await expect(
          fenetre.getByRole('button', { name: "Modifier l'enregistrement" }),
        ).toBeVisible();
        await expect(fenetre.getByRole('button', { name: /Supprimer/ })).toHaveCount(0);
        await fenetre.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      } else {
        await fenetre
          .locator('tbody tr')
          .filter({ hasText: 'KRN-2026-001' })
          .getByRole('button', { name: 'Ouvrir', exact: true })
          .click();
      }
      await expect(
        fenetre.getByRole('heading', { name: 'Fiche Dossier visa consulaire — KRN-2026-001' }),
      ).toBeVisible();
      await expect(fenetre.getByRole('button', { name: /Supprimer/ })).toHaveCount(0);
      await fenetre.getByRole('button', { name: 'Modifier', exact: true }).click();
      await expect(
        fenetre.getByRole('heading', { name: 'Modifier — Dossier visa consulaire' }),
      ).toBeVisible();
      await fenetre.getByRole('button', { name: 'Mettre à jour' }).click();
      await expect(fenetre.getByText('Modifications enregistrées.')).toBeVisible();
      // Une fiche d'exemple modifiée devient une vraie fiche.
      await expect(ligneCompte(fenetre)).toHaveText('3 éléments');
      await capturer(fenetre, `module1-operateur-${format}`);
    });
  });
}
