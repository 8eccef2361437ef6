// Suivi des dossiers au téléphone d'un collaborateur : le principal (Chromium, pont vers le vrai
// serveur Wi-Fi sur la boucle locale) sème des dossiers et invite ; le collaborateur rejoint sur un
// nom d'hôte ordinaire à 360 px, trouve un dossier par le nom du demandeur et ouvre son écran
// « Dossier », lu du snapshot reçu.
import { expect, test } from '@playwright/test';
import type { BancLan } from './banc-lan';
import { CHROMIUM_COLLAB_LAN, rejoindreParInvitation } from './collab-lan';
import { capturer, FORMATS } from './parcours-acces';
import { bancVide, ouvrirPrincipalBranche } from './pont-banc';
import { semerDossiers } from './suivi-semis';

test.use(CHROMIUM_COLLAB_LAN);
test.setTimeout(240_000);

let banc: BancLan;
test.beforeAll(async () => {
  banc = await bancVide();
});
test.afterAll(async () => {
  await banc?.arreter();
});

test('le collaborateur trouve un dossier par le demandeur et ouvre son écran', async ({
  browser,
}) => {
  // ---- Principal : dossiers semés, partage relancé pour publier leurs tables, invitation.
  const { contexte: ctxPrincipal, principal } = await ouvrirPrincipalBranche(browser, banc);
  await semerDossiers(principal);
  await principal.reload();
  const lateral = principal.getByRole('navigation', { name: 'Navigation latérale' });
  await lateral.getByRole('button', { name: 'Équipe', exact: true }).click();
  await expect(principal.getByText(/^Actif · http:\/\//)).toBeVisible();
  await principal.getByRole('button', { name: 'Arrêter le partage Wi-Fi' }).click();
  await principal.getByRole('button', { name: 'Activer le partage Wi-Fi local' }).click();
  const badge = principal.getByText(/^Actif · http:\/\//);
  await expect(badge).toBeVisible();
  const port = new URL(((await badge.textContent()) ?? '').replace('Actif · ', '')).port;
  await principal.getByLabel('Nom complet *').fill('Grâce Mbemba');
  await principal.getByLabel('Identifiant *').fill('Grace.M');
  await principal.getByLabel('Mot de passe *').fill('initial-2026');
  await principal.getByLabel('PIN (6 chiffres) *').fill('135790');
  await principal.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
  const annonce = principal.getByText(/Invitation (\d{6})/);
  await expect(annonce).toBeVisible({ timeout: 15_000 });
  const code = /Invitation (\d{6})/.exec((await annonce.textContent()) ?? '')![1]!;

  // ---- Collaborateur à 360 px : invitation, accès personnels, tableau de bord.
  const ctxCollab = await browser.newContext({ viewport: FORMATS.telephone });
  const collab = await ctxCollab.newPage();
  await rejoindreParInvitation(
    collab,
    `http://collab.lan:${port}/rejoindre-equipe?invite=${code}`,
    {
      motDePasse: 'initial-2026',
      pinInitial: '135790',
      pinPersonnel: '604217',
    },
  );
  expect(await collab.evaluate(() => window.isSecureContext)).toBe(false);
  await expect(collab.getByText('Wi-Fi synchronisé')).toBeVisible({ timeout: 30_000 });

  // ---- Le cockpit du collaborateur vient du snapshot : mêmes constats que chez le principal.
  const aFaire = collab.getByRole('region', { name: 'À faire' });
  await expect(
    aFaire.getByRole('region', { name: 'Bloquants', exact: true }).locator('.tx-dossier__constat'),
  ).toHaveCount(3);

  // Recherche globale par le nom du demandeur, puis l'écran du dossier.
  await aFaire.getByLabel('Rechercher un dossier').fill('jean pass');
  const trouves = aFaire.getByRole('list', { name: 'Dossiers trouvés' }).getByRole('button');
  await expect(trouves).toHaveCount(1);
  await expect(trouves).toContainText('SUIVI-PASSEPORT');
  await trouves.click();
  const ecran = collab.getByRole('region', { name: 'Dossier SUIVI-PASSEPORT' });
  await expect(ecran.getByRole('heading', { name: 'Dossier SUIVI-PASSEPORT' })).toBeVisible();
  await expect(ecran.getByText('Jean Passeport')).toBeVisible();
  for (const section of [
    'Pièces Anti-Refus (7)',
    'Rendez-vous (1)',
    'Départ (0)',
    'Budget Visa (0)',
    'Contrôles anti-refus (2)',
  ])
    await expect(ecran.getByRole('heading', { name: section })).toBeVisible();
  await expect(ecran.locator('.tx-dossier__constat strong')).toHaveText([
    'Passeport insuffisamment valide',
    'Pièce critique manquante avant rendez-vous',
  ]);
  await capturer(collab, 'suivi-dossier-collaborateur-telephone', true);
  await ctxCollab.close();
  await ctxPrincipal.close();
});
