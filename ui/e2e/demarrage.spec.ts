// Premier démarrage, session, verrou, rôles et thèmes, au bureau (1280 × 800) et au téléphone (360 × 740).
import { expect, test } from '@playwright/test';
import { ajouterDansStore, compteRole, empreinteReference, lireStore } from './base-page';
import {
  allerVers,
  noterMesure,
  basculerTheme,
  capturer,
  configurerProprietaire,
  FORMATS,
  PROPRIETAIRE,
  saisirPin,
  type NomFormat,
} from './parcours-acces';

interface CompteStocke {
  identifiant: string;
  nom_complet: string;
  role: string;
  sel_hex: string;
  pin_hash_hex: string;
}

interface EntreeStockee {
  action: string;
  utilisateur: string;
  cible: string;
  details: string;
}

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`démarrage (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('premier démarrage, journal, rechargement, nouvelle fenêtre et PIN erroné', async ({
      page,
      context,
    }) => {
      await page.goto('/');
      await configurerProprietaire(page, PROPRIETAIRE, `configuration-clair-${format}`);

      // Propriétaire stocké : identifiant sans blanc final, casse gardée, empreinte identique à OpenSSL.
      const [proprietaire] = await lireStore<CompteStocke>(page, 'comptes');
      expect(proprietaire).toMatchObject({
        identifiant: 'Amina',
        nom_complet: PROPRIETAIRE.signataire,
        role: 'proprietaire',
      });
      expect(proprietaire!.pin_hash_hex).toBe(
        empreinteReference(PROPRIETAIRE.pin, proprietaire!.sel_hex),
      );
      const journal = await lireStore<EntreeStockee>(page, 'journal');
      expect(journal).toEqual([
        expect.objectContaining({
          action: 'INITIALISATION',
          utilisateur: 'Amina',
          cible: 'appareil_maitre',
          details: PROPRIETAIRE.structure,
        }),
      ]);

      await expect(page.getByText('Total enregistrements')).toBeVisible();
      await expect(
        page.getByRole('button', { name: 'Charger des exemples (5 modules)' }),
      ).toBeVisible();
      await capturer(page, `accueil-clair-${format}`);

      await allerVers(page, format, 'journal');
      const lignes = page.locator('.tx-journal__tableau tbody tr');
      await expect(lignes).toHaveCount(1);
      await expect(lignes.first()).toContainText('INITIALISATION');
      await page.getByRole('button', { name: "Vérifier l'intégrité SHA-256" }).click();
      await expect(page.getByText('Chaîne SHA-256 intacte (1 entrées).')).toBeVisible();
      await capturer(page, `journal-clair-${format}`);

      await allerVers(page, format, 'parametres');
      await expect(page.getByText('Identité de votre entreprise et documents A4')).toBeVisible();
      await capturer(page, `parametres-clair-${format}`, true);

      // Verrou manuel puis déverrouillage : retour au tableau de bord.
      await page.getByRole('button', { name: 'Verrouiller la session' }).click();
      await expect(page.getByText('Session verrouillée manuellement.')).toBeVisible();
      await capturer(page, `verrou-clair-${format}`);
      await saisirPin(page, PROPRIETAIRE.pin);
      await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();

      await basculerTheme(page, format, true);
      await capturer(page, `accueil-sombre-${format}`);
      await allerVers(page, format, 'journal');
      await expect(page.locator('.tx-journal__tableau tbody tr')).toHaveCount(1);
      await capturer(page, `journal-sombre-${format}`);
      await allerVers(page, format, 'parametres');
      await capturer(page, `parametres-sombre-${format}`, true);

      // Rechargement de la même fenêtre : la session reste ouverte.
      await page.reload();
      await expect(
        page.getByRole('heading', { name: `Tableau de bord — ${PROPRIETAIRE.structure}` }),
      ).toBeVisible();
      const demarrage = await page.evaluate(() => performance.now());
      noterMesure(
        `démarrage jusqu'au tableau de bord (${format}) : ${demarrage.toFixed(0)} ms depuis la navigation`,
      );

      // Nouvelle fenêtre sur le même profil : le PIN est demandé.
      const fenetre = await context.newPage();
      await fenetre.goto('/');
      await expect(
        fenetre.getByText(
          'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.',
        ),
      ).toBeVisible();
      await expect(fenetre.getByLabel('Compte *')).toHaveValue('Amina');
      await fenetre.getByLabel('Code PIN (6 chiffres) *').pressSequentially('12a3');
      await expect(fenetre.getByText('3 / 6 chiffres saisis')).toBeVisible();
      await capturer(fenetre, `verrou-sombre-${format}`);
      await saisirPin(fenetre, '000000');
      await expect(fenetre.getByRole('alert')).toHaveText(
        'Code PIN incorrect. Veuillez réessayer.',
      );
      await expect(fenetre.getByLabel('Code PIN (6 chiffres) *')).toHaveValue('');
      await expect(fenetre.getByText('Saisissez vos 6 chiffres')).toBeVisible();
      await capturer(fenetre, `verrou-erreur-sombre-${format}`);
      await fenetre.getByLabel('Compte *').fill('AMINA');
      await expect(fenetre.getByRole('alert')).toHaveCount(0);
      const clic = Date.now();
      await saisirPin(fenetre, PROPRIETAIRE.pin);
      await expect(
        fenetre.getByRole('heading', { name: `Tableau de bord — ${PROPRIETAIRE.structure}` }),
      ).toBeVisible();
      noterMesure(`déverrouillage par PIN (${format}) : ${Date.now() - clic} ms`);
      await expect(fenetre.locator('html')).toHaveAttribute('data-theme', 'sombre');
    });

    test('configuration en thème sombre, validée depuis la première étape', async ({ page }) => {
      await page.addInitScript(() => localStorage.setItem('tolvex-theme', 'sombre'));
      await page.goto('/');
      await expect(page.locator('html')).toHaveAttribute('data-theme', 'sombre');
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await expect(page.getByRole('alert')).toHaveText(
        'Le code PIN doit comporter exactement 6 chiffres.',
      );
      await page.getByLabel('Identifiant du Propriétaire *').fill('  ');
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
      await expect(page.getByRole('alert')).toHaveText(
        "L'identifiant Propriétaire est obligatoire.",
      );
      await capturer(page, `configuration-sombre-${format}`);

      // Le brouillon survit au rechargement, sans le PIN.
      await page.getByLabel('Identifiant du Propriétaire *').fill('direction');
      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('135790');
      await page.reload();
      await expect(page.getByLabel('Identifiant du Propriétaire *')).toHaveValue('direction');
      await expect(page.getByLabel('Code PIN personnel (6 chiffres) *')).toHaveValue('');
      await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('135790');
      // Deux appuis rapides : un seul propriétaire.
      await page.getByRole('button', { name: 'Créer le compte et démarrer' }).dblclick();
      await expect(
        page.getByRole('heading', { name: 'Tableau de bord — Mon Entreprise' }),
      ).toBeVisible();
      expect(await lireStore(page, 'comptes')).toHaveLength(1);
      expect(
        await page.evaluate(() => localStorage.getItem('tolvex-assistant-draft-v1')),
      ).toBeNull();
      const [parametres] = await lireStore<{ valeur: Record<string, unknown> }>(page, 'parametres');
      expect(parametres!.valeur).toMatchObject({
        nomOrganisme: 'Mon Entreprise',
        villeSignature: 'Brazzaville',
        signataireFonction: 'Le Directeur',
        devise: 'FCFA',
      });
    });

    test("l'inactivité verrouille la session au premier contrôle après 15 minutes", async ({
      page,
    }) => {
      await page.clock.install();
      await page.goto('/');
      await configurerProprietaire(page);
      await page.clock.runFor('14:45');
      await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
      await page.clock.runFor('00:30');
      await expect(
        page.getByText("Verrouillage automatique après 15 minutes d'inactivité."),
      ).toBeVisible();
      expect(await page.evaluate(() => sessionStorage.getItem('tolvex-session-uid'))).toBeNull();
    });

    test('un gestionnaire voit le journal mais jamais les paramètres', async ({
      page,
      context,
    }) => {
      await page.goto('/');
      await configurerProprietaire(page);
      await ajouterDansStore(
        page,
        'comptes',
        compteRole('bruno', 'Bruno Massamba', 'gestionnaire', '246810'),
      );
      const fenetre = await context.newPage();
      await fenetre.goto('/');
      await fenetre.getByLabel('Compte *').selectOption('bruno');
      await saisirPin(fenetre, '246810');
      await expect(fenetre.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
      if (format === 'bureau') {
        await expect(fenetre.getByText('(Gestionnaire)')).toBeVisible();
        const laterale = fenetre.getByRole('navigation', { name: 'Navigation latérale' });
        await expect(laterale.getByRole('button', { name: 'Audit', exact: true })).toBeVisible();
        await expect(laterale.getByRole('button', { name: 'Équipe', exact: true })).toHaveCount(0);
      } else {
        await expect(fenetre.getByText('Bruno Massamba (Gestionnaire)')).toBeVisible();
      }
      await expect(fenetre.getByRole('button', { name: 'Paramètres', exact: true })).toHaveCount(0);
      if (format === 'telephone') {
        await fenetre.getByRole('button', { name: 'Menu principal' }).click();
        const menu = fenetre.getByRole('navigation', { name: 'Menu des modules' });
        await expect(menu.getByRole('button', { name: 'Journal SHA-256' })).toBeVisible();
        await expect(menu.getByRole('button', { name: 'Paramètres' })).toHaveCount(0);
        await expect(menu.getByRole('button', { name: 'Équipe & Wi-Fi' })).toHaveCount(0);
        await menu.getByRole('button', { name: 'Journal SHA-256' }).click();
        await expect(fenetre.locator('.tx-journal__tableau tbody tr')).toHaveCount(1);
      }
      await expect(fenetre.getByText('Identité de votre entreprise et documents A4')).toHaveCount(
        0,
      );
    });
  });
}
