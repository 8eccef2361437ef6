// Parcours complet de l'équipe sur le Wi-Fi local : le principal (Chromium, pont vers le vrai
// serveur) crée un collaborateur ; le collaborateur rejoint sur un nom d'hôte ordinaire (contexte
// non sécurisé, comme un téléphone), personnalise ses accès, écrit, travaille hors ligne, tombe
// sur un conflit, puis le propriétaire révoque son appareil.
import { expect, test, type Page } from '@playwright/test';
import { CHROMIUM_COLLAB_LAN } from './collab-lan';
import { lireStore } from './base-page';
import type { BancLan } from './banc-lan';
import { remplir } from './modules-parcours';
import { capturer, FORMATS, noterMesure } from './parcours-acces';
import { bancVide, ouvrirPrincipalBranche } from './pont-banc';

test.use(CHROMIUM_COLLAB_LAN);
test.setTimeout(480_000);

const DEMANDES = 'Demandes de visa et consulats';
const STRUCTURE = 'Visa Conseil Brazzaville';

interface Fiche {
  id: string;
  code_dossier: string;
  observations?: string;
  version_enregistrement: number;
}
interface Entree {
  utilisateur: string;
  action: string;
  cible: string;
  ordre: number;
}

let banc: BancLan;
test.beforeAll(async () => {
  banc = await bancVide();
});
test.afterAll(async () => {
  await banc?.arreter();
});

/** Attend que le magasin du principal tienne une fiche de ce code ; rend la fiche. */
async function ficheChezPrincipal(page: Page, code: string, delai = 6000): Promise<Fiche> {
  let trouvee: Fiche | undefined;
  await expect
    .poll(
      async () => {
        trouvee = (await lireStore<Fiche>(page, 'demandes_visa')).find(
          (f) => f.code_dossier === code,
        );
        return trouvee !== undefined;
      },
      { timeout: delai, intervals: [50] },
    )
    .toBe(true);
  return trouvee!;
}

async function creerDemande(collab: Page, code: string): Promise<void> {
  await collab.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
  await remplir(collab, {
    'Code dossier': code,
    'Pays & Consulat': 'Sénégal — Consulat de France à Dakar',
    'N° formulaire officiel': `F-${code}`,
    'Durée séjour': '21',
    'Frais visa & centre': '85 000',
    'Déjà réglé': '35000',
  });
  await collab.getByRole('button', { name: 'Enregistrer', exact: true }).click();
}

test('équipe Wi-Fi de bout en bout : jonction, écritures, hors ligne, conflit, révocation', async ({
  browser,
}) => {
  // ---- Principal : propriétaire, partage, collaborateur et invitation.
  const { contexte: ctxPrincipal, principal } = await ouvrirPrincipalBranche(browser, banc);
  const lateral = principal.getByRole('navigation', { name: 'Navigation latérale' });
  await lateral.getByRole('button', { name: 'Équipe', exact: true }).click();
  // Le serveur qui tournait déjà est repris au démarrage, avec son adresse.
  await expect(
    principal.getByText(new RegExp(`^Actif · http://.*:${banc.etat.port}$`)),
  ).toBeVisible();
  await principal.getByRole('button', { name: 'Arrêter le partage Wi-Fi' }).click();
  await expect(principal.getByText('Serveur Wi-Fi arrêté')).toBeVisible();
  await expect(
    principal.getByText(
      'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
    ),
  ).toBeVisible();
  await principal.getByRole('button', { name: 'Activer le partage Wi-Fi local' }).click();
  const badge = principal.getByText(/^Actif · http:\/\//);
  await expect(badge).toBeVisible();
  await expect(principal.getByText(/^Partage Wi-Fi local actif sur /)).toBeVisible();
  const port = new URL(((await badge.textContent()) ?? '').replace('Actif · ', '')).port;
  await expect(principal.getByText('Appareils secondaires connectés (0)')).toBeVisible();

  await principal.getByLabel('Nom complet *').fill('Grâce Mbemba');
  await principal.getByLabel('Identifiant *').fill('Grace.M');
  await principal.getByLabel('Mot de passe *').fill('initial-2026');
  await principal.getByLabel('PIN (6 chiffres) *').fill('135790');
  await principal.getByRole('button', { name: 'Créer collaborateur & invitation 15 min' }).click();
  const annonce = principal.getByText(
    /^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6}/,
  );
  await expect(annonce).toBeVisible({ timeout: 15_000 });
  const code = /Invitation (\d{6})/.exec((await annonce.textContent()) ?? '')![1]!;
  await expect(principal.getByRole('img', { name: /^QR Code de http:\/\// })).toBeVisible();
  await expect(principal.getByText('Scanner pour rejoindre')).toBeVisible();
  const ligne = principal.locator('tr', { hasText: 'grace.m' });
  await expect(ligne.getByText('À personnaliser')).toBeVisible();

  // ---- Collaborateur : lien d'invitation sur un nom d'hôte ordinaire, à 360 px.
  const ctxCollab = await browser.newContext({ viewport: FORMATS.telephone });
  const collab = await ctxCollab.newPage();
  // Lectures du snapshot vues du navigateur : statut et codage de chaque réponse.
  const lectures: { statut: number; codage: string }[] = [];
  collab.on('response', (r) => {
    if (new URL(r.url()).pathname === '/api/wifi/snapshot')
      lectures.push({ statut: r.status(), codage: r.headers()['content-encoding'] ?? '' });
  });
  const adresse = `http://collab.lan:${port}`;
  await collab.goto(`${adresse}/rejoindre-equipe?invite=${code}`);
  await expect(collab.getByRole('heading', { name: "Rejoindre l'équipe" })).toBeVisible();
  expect(await collab.evaluate(() => window.isSecureContext)).toBe(false);
  await expect(collab.getByLabel("Code d'invitation à 6 chiffres *")).toHaveValue(code);
  await expect(collab.getByText(`TOLVEX Orsenne · ${STRUCTURE}`)).toBeVisible();
  await capturer(collab, 'wifi-rejoindre-telephone');
  await collab.getByRole('button', { name: "Valider le code d'invitation" }).click();
  await expect(collab.getByRole('heading', { name: 'Connexion collaborateur' })).toBeVisible();
  await expect(
    collab.getByText(
      'Invitation validée pour Grâce Mbemba. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    ),
  ).toBeVisible();
  await expect(collab.getByLabel('Identifiant collaborateur *')).toHaveValue('grace.m');
  await collab
    .getByLabel('Mot de passe initial (remis par le Propriétaire) *')
    .fill('initial-2026');
  await collab.getByLabel('Code PIN initial à 6 chiffres *').fill('135790');
  await collab.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill('Perso-2026!');
  await collab.getByLabel('Confirmer le nouveau mot de passe *').fill('Perso-2026!');
  await collab.getByLabel('Nouveau PIN (6 chiffres) *').fill('135790');
  await collab.getByLabel('Confirmer le nouveau PIN *').fill('135790');
  const soumettre = collab.getByRole('button', {
    name: "Enregistrer mes accès et ouvrir l'application",
  });
  // Refusé avant toute requête : le nouveau PIN reprend l'initial.
  await soumettre.click();
  await expect(
    collab.getByText('Choisissez un PIN personnel différent du PIN initial.'),
  ).toBeVisible();
  await collab.getByLabel('Nouveau PIN (6 chiffres) *').fill('604217');
  await collab.getByLabel('Confirmer le nouveau PIN *').fill('604217');
  const debutConnexion = Date.now();
  await soumettre.click();
  await expect(collab.getByRole('heading', { name: `Tableau de bord — ${STRUCTURE}` })).toBeVisible(
    {
      timeout: 30_000,
    },
  );
  noterMesure(
    `première connexion du collaborateur (4 empreintes PBKDF2, contexte non sécurisé) : ${Date.now() - debutConnexion} ms`,
  );
  await expect(
    collab.getByText('Connecté au Wi-Fi équipe · Grâce Mbemba (Opérateur)'),
  ).toBeVisible();
  await expect(collab.getByText('Wi-Fi synchronisé')).toBeVisible();
  expect(
    await collab.evaluate(() => sessionStorage.getItem('tolvex-wifi-secondary-token')),
  ).toMatch(/^[0-9a-f]{64}$/);

  // Le principal reprend la personnalisation et voit l'appareil.
  await expect(ligne.getByText('Personnalisé')).toBeVisible({ timeout: 6000 });
  await expect(principal.getByText('Appareils secondaires connectés (1)')).toBeVisible();
  await expect(principal.locator('tr', { hasText: 'Grâce Mbemba (grace.m)' })).toBeVisible();

  // ---- Une écriture du collaborateur arrive chez le principal en un cycle. Le menu n'offre
  // aucun écran administratif.
  await collab.getByRole('button', { name: 'Menu principal' }).click();
  const menu = collab.getByRole('navigation', { name: 'Menu des modules' });
  await expect(menu.getByRole('button', { name: DEMANDES, exact: true })).toBeVisible();
  for (const absent of ['Équipe & Wi-Fi', 'Paramètres', 'Journal SHA-256'])
    await expect(menu.getByRole('button', { name: absent, exact: true })).toHaveCount(0);
  await menu.getByRole('button', { name: DEMANDES, exact: true }).click();
  await creerDemande(collab, 'DOS-WIFI-0001');
  const debutEcriture = Date.now();
  await expect(collab.getByText('Enregistrement créé avec succès.')).toBeVisible();
  const premiere = await ficheChezPrincipal(principal, 'DOS-WIFI-0001', 3000);
  noterMesure(
    `écriture du collaborateur → magasin du principal : ${Date.now() - debutEcriture} ms`,
  );
  expect(premiere.version_enregistrement).toBe(1);
  const journal = await lireStore<Entree>(principal, 'journal');
  expect(journal.filter((e) => e.cible === `demandes_visa:${premiere.id}`)).toEqual([
    expect.objectContaining({ utilisateur: 'grace.m', action: 'CREATION' }),
  ]);

  // ---- Le snapshot arrive compressé ; tant que rien ne change, la lecture périodique rend 304
  // sans corps et le collaborateur garde ce qu'il a.
  expect(lectures).toContainEqual({ statut: 200, codage: 'gzip' });
  expect(lectures.filter((l) => l.statut === 200 && l.codage !== 'gzip')).toEqual([]);
  await expect.poll(() => lectures.some((l) => l.statut === 304), { timeout: 15_000 }).toBe(true);
  await expect(collab.locator('tbody').getByText('DOS-WIFI-0001', { exact: true })).toBeVisible();

  // ---- Hors ligne : deux écritures en file, bandeau ambre avec le compteur.
  await ctxCollab.setOffline(true);
  await creerDemande(collab, 'DOS-WIFI-0002');
  await expect(
    collab.getByText(
      'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
    ),
  ).toBeVisible();
  await creerDemande(collab, 'DOS-WIFI-0003');
  await expect(collab.getByText('· 2 opération(s) en attente')).toBeVisible();
  await expect(collab.getByText(/^Hors ligne \(brouillons locaux actifs\)/)).toBeVisible();
  await expect(collab.locator('tbody').getByText('DOS-WIFI-0003')).toBeVisible();
  await capturer(collab, 'wifi-bandeau-hors-ligne-telephone');
  const file = await collab.evaluate(() =>
    JSON.parse(localStorage.getItem('tolvex-wifi-offline-queue') ?? '[]'),
  );
  expect(
    file.map((m: { record: Fiche; identifiant: string }) => [m.record.code_dossier, m.identifiant]),
  ).toEqual([
    ['DOS-WIFI-0002', 'grace.m'],
    ['DOS-WIFI-0003', 'grace.m'],
  ]);

  await ctxCollab.setOffline(false);
  await expect(collab.getByText(/opération\(s\) en attente/)).toHaveCount(0, { timeout: 10_000 });
  await expect(collab.getByText(/^Connecté au Wi-Fi équipe/)).toBeVisible();
  const f2 = await ficheChezPrincipal(principal, 'DOS-WIFI-0002');
  const f3 = await ficheChezPrincipal(principal, 'DOS-WIFI-0003');
  const ordre = (await lireStore<Entree>(principal, 'journal'))
    .filter((e) => e.action === 'CREATION' && e.utilisateur === 'grace.m')
    .sort((a, b) => a.ordre - b.ordre)
    .map((e) => e.cible);
  expect(ordre).toEqual([premiere.id, f2.id, f3.id].map((id) => `demandes_visa:${id}`));

  // ---- Serveur qui ne peut pas prendre l'écriture (503) : elle reste en file, comptée dans le
  // bandeau, et repart d'elle-même une fois le serveur rétabli.
  let refusees = 0;
  await collab.route('**/api/wifi/mutate', async (route) => {
    refusees += 1;
    await route.fulfill({
      status: 503,
      contentType: 'application/json',
      body: JSON.stringify({ ok: false, erreur: 'Serveur occupé, réessayez dans un instant.' }),
    });
  });
  await creerDemande(collab, 'DOS-WIFI-0004');
  await expect(collab.getByText('· 1 opération(s) en attente')).toBeVisible();
  expect(refusees).toBeGreaterThan(0);
  await collab.unroute('**/api/wifi/mutate');
  await expect(collab.getByText(/opération\(s\) en attente/)).toHaveCount(0, { timeout: 90_000 });
  await ficheChezPrincipal(principal, 'DOS-WIFI-0004', 10_000);

  // ---- Édition périmée : le principal modifie la fiche pendant que le collaborateur l'édite.
  await collab.getByRole('button', { name: 'Actions pour DOS-WIFI-0001' }).click();
  await collab.getByRole('button', { name: "Modifier l'enregistrement" }).click();
  await collab.getByLabel(/^Points anti-refus/).fill('Version du téléphone');

  await lateral.getByRole('button', { name: DEMANDES }).click();
  await principal
    .locator('tr', { hasText: 'DOS-WIFI-0001' })
    .getByRole('button', { name: 'Modifier' })
    .click();
  await principal.getByLabel(/^Points anti-refus/).fill('Version du bureau');
  await principal.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  await expect(principal.getByText('Modifications enregistrées.')).toBeVisible();

  // Publication immédiate, puis l'écriture partie de la version 1 est refusée (409).
  await expect
    .poll(async () => (await ficheChezPrincipal(principal, 'DOS-WIFI-0001')).version_enregistrement)
    .toBe(2);
  await collab.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  const dialogue = collab.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
  await expect(dialogue).toBeVisible();
  await expect(dialogue.getByText('Conflit de synchronisation (1 restant)')).toBeVisible();
  await expect(dialogue.getByText('Conflit Wi-Fi (HTTP 409)')).toBeVisible();
  const difference = dialogue.locator('tr.tx-conflit__ecart', {
    hasText: 'Points anti-refus & suivi',
  });
  await expect(difference).toContainText('Version du téléphone');
  await expect(difference).toContainText('Version du bureau');
  await capturer(collab, 'wifi-conflit-telephone');
  await dialogue.getByRole('button', { name: 'Garder ma version locale' }).click();
  await expect(dialogue).toHaveCount(0);
  await expect
    .poll(async () => (await ficheChezPrincipal(principal, 'DOS-WIFI-0001')).observations, {
      timeout: 6000,
    })
    .toBe('Version du téléphone');
  expect((await ficheChezPrincipal(principal, 'DOS-WIFI-0001')).version_enregistrement).toBe(3);

  // ---- Révocation de l'appareil : le collaborateur sort avec le message du serveur.
  await lateral.getByRole('button', { name: 'Équipe', exact: true }).click();
  await principal.getByRole('button', { name: 'Déconnecter cet appareil' }).click();
  await principal.getByRole('dialog').getByRole('button', { name: 'Déconnecter' }).click();
  await expect(principal.getByText('Appareils secondaires connectés (0)')).toBeVisible();
  await expect(
    principal.getByText(
      "Appareil « grace.m (Navigateur collaborateur) » déconnecté. La personne peut se reconnecter : pour l'en empêcher, révoquez son compte.",
    ),
  ).toBeVisible();
  await expect(collab.getByRole('heading', { name: "Rejoindre l'équipe" })).toBeVisible({
    timeout: 10_000,
  });
  await expect(collab.getByRole('alert')).toHaveText('Session révoquée par le Propriétaire.');
  expect(
    await collab.evaluate(() => sessionStorage.getItem('tolvex-wifi-secondary-token')),
  ).toBeNull();
  const actions = (await lireStore<Entree>(principal, 'journal')).map((e) => e.action);
  expect(actions).toEqual(
    expect.arrayContaining([
      'DEMARRAGE_WIFI_LOCAL',
      'AJOUT_COLLABORATEUR',
      'REVOCATION_APPAREIL_WIFI',
    ]),
  );

  await ctxCollab.close();
  await ctxPrincipal.close();
});
