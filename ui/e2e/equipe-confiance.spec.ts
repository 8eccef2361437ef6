// Le propriétaire et un téléphone écrivent la même fiche (principal dans Chromium, pont vers le vrai
// serveur local ; téléphone à 360 px sur un nom d'hôte ordinaire) : la liste du principal suit le
// téléphone sans navigation, son formulaire périmé ouvre la fenêtre de conflit, « Reporter » garde
// l'édition du téléphone en file, le propriétaire est prévenu quand le téléphone garde sa version,
// et l'historique montre puis rétablit une version.
import { expect, test, type Page } from '@playwright/test';
import { ajouterDansStore, lireStore } from './base-page';
import type { BancLan } from './banc-lan';
import { CHROMIUM_COLLAB_LAN } from './collab-lan';
import { DEMANDE, ouvrirModule, remplir } from './modules-parcours';
import { capturer, FORMATS, noterMesure } from './parcours-acces';
import { bancVide, compteAuHasard, ouvrirPrincipalBranche } from './pont-banc';

test.use(CHROMIUM_COLLAB_LAN);
test.setTimeout(240_000);

const DEMANDES = 'Demandes de visa et consulats';
const CODE = 'DOS-CONF-0001';

interface Fiche {
  code_dossier: string;
  duree_jours?: number;
  observations?: string;
  version_enregistrement: number;
}

let banc: BancLan;
test.beforeAll(async () => {
  banc = await bancVide();
});
test.afterAll(async () => {
  await banc?.arreter();
});

const AWA = compteAuHasard('awa', 'Awa Diop');

async function fiche(principal: Page): Promise<Fiche | undefined> {
  return (await lireStore<Fiche>(principal, 'demandes_visa')).find((f) => f.code_dossier === CODE);
}

/** Le téléphone ouvre la fiche en modification. */
async function modifierAuTelephone(collab: Page): Promise<void> {
  await collab.getByRole('button', { name: `Actions pour ${CODE}` }).click();
  await collab.getByRole('button', { name: "Modifier l'enregistrement" }).click();
}

test('propriétaire et téléphone sur la même fiche : suivi, conflits, avis et historique', async ({
  browser,
}) => {
  // ---- Principal : partage actif, compte d'Awa publié, une demande créée.
  const { contexte: ctxPrincipal, principal } = await ouvrirPrincipalBranche(browser, banc);
  await ajouterDansStore(principal, 'comptes', AWA);
  await principal.reload();
  const lateral = principal.getByRole('navigation', { name: 'Navigation latérale' });
  await lateral.getByRole('button', { name: 'Équipe', exact: true }).click();
  await expect(principal.getByText(/^Actif · http:\/\//)).toBeVisible();
  const adresse = `http://127.0.0.1:${banc.etat.port}`;
  await expect
    .poll(async () => (await fetch(`${adresse}/api/wifi/salt?identifiant=awa`)).status, {
      timeout: 30_000,
    })
    .toBe(200);
  await ouvrirModule(principal, 'bureau', DEMANDES);
  await principal.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
  await remplir(principal, { 'Code dossier': CODE, ...DEMANDE });
  await principal.getByRole('button', { name: 'Enregistrer', exact: true }).click();
  await expect(principal.getByText('Enregistrement créé avec succès.')).toBeVisible();

  // ---- Téléphone : session ouverte par l'API, reprise par la page à 360 px.
  const ouverture = await fetch(`${adresse}/api/wifi/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      identifiant: 'awa',
      pin_hash_hex: AWA.pin_hash_hex,
      mot_de_passe_hash_hex: AWA.mot_de_passe_hash_hex,
      device_label: 'Téléphone d’Awa',
    }),
  });
  expect(ouverture.status).toBe(200);
  const { token } = (await ouverture.json()) as { token: string };
  const ctxCollab = await browser.newContext({ viewport: FORMATS.telephone });
  await ctxCollab.addInitScript((jeton) => {
    sessionStorage.setItem('tolvex-wifi-secondary-token', jeton);
  }, token);
  const collab = await ctxCollab.newPage();
  await collab.goto(`http://collab.lan:${banc.etat.port}/`);
  await expect(collab.getByText('Connecté au Wi-Fi équipe · Awa Diop (Opérateur)')).toBeVisible({
    timeout: 15_000,
  });
  await ouvrirModule(collab, 'telephone', DEMANDES);
  await expect(collab.locator('tbody').getByText(CODE, { exact: true })).toBeVisible({
    timeout: 10_000,
  });

  // Liste au téléphone : indicateurs repliés en une ligne, la fiche haut dans l'écran, son statut.
  const premiere = collab.locator('.tx-module__table-tel tbody tr.tx-module__ligne').first();
  await expect(premiere).toContainText('Constitution dossier');
  const haut = (await premiere.boundingBox())!.y;
  noterMesure(`première fiche de la liste au téléphone (360 × 740) : y = ${Math.round(haut)} px`);
  expect(haut).toBeLessThan(400);
  await capturer(collab, 'confiance-liste-telephone');
  const indicateurs = collab.getByText('Indicateurs', { exact: true });
  await indicateurs.click();
  await expect(collab.locator('.tx-module__indicateur').first()).toBeVisible();
  await capturer(collab, 'confiance-indicateurs-telephone');
  await indicateurs.click();

  // ---- La liste du propriétaire montre l'écriture du téléphone sans navigation.
  const ligne = principal.locator('tr', { hasText: CODE });
  await expect(ligne).toContainText('21');
  await modifierAuTelephone(collab);
  await remplir(collab, { 'Durée séjour': '30' });
  await collab.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  await expect(ligne).toContainText('30', { timeout: 10_000 });
  await expect(principal.getByRole('heading', { name: DEMANDES, exact: true })).toBeVisible();

  // ---- Formulaire du propriétaire ouvert avant une écriture du téléphone : la fenêtre de conflit.
  await ligne.getByRole('button', { name: 'Modifier' }).click();
  await modifierAuTelephone(collab);
  await remplir(collab, { 'Durée séjour': '45' });
  await collab.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  await expect
    .poll(async () => (await fiche(principal))?.duree_jours, { timeout: 10_000 })
    .toBe(45);
  await remplir(principal, { 'Points anti-refus': 'Version du bureau' });
  await principal.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  const conflitBureau = principal.getByRole('dialog', {
    name: 'Résolution de conflit de synchronisation',
  });
  await expect(conflitBureau).toBeVisible();
  await expect(
    conflitBureau.locator('tr.tx-conflit__ecart', { hasText: 'Durée séjour' }),
  ).toContainText('45');
  await conflitBureau.getByRole('button', { name: 'Garder ma version locale' }).click();
  await expect(conflitBureau).toHaveCount(0);
  await expect.poll(async () => (await fiche(principal))?.observations).toBe('Version du bureau');

  // ---- « Reporter » au téléphone : l'édition reste en file, comptée, sans repartir seule.
  // Le téléphone ouvre la fiche, puis le bureau l'écrit encore.
  await modifierAuTelephone(collab);
  await remplir(collab, { 'Points anti-refus': 'Version du téléphone' });
  await ligne.getByRole('button', { name: 'Modifier' }).click();
  await remplir(principal, { 'Points anti-refus': 'Bureau 2' });
  await principal.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  await expect(principal.getByText('Modifications enregistrées.')).toBeVisible();
  const versionBureau = (await fiche(principal))!.version_enregistrement;
  await expect
    .poll(async () => {
      const r = await fetch(`${adresse}/api/wifi/snapshot`, {
        headers: { Authorization: `Bearer ${token}` },
      });
      const lues = ((await r.json()) as { tables: { demandes_visa: Fiche[] } }).tables;
      return lues.demandes_visa.find((f) => f.code_dossier === CODE)?.version_enregistrement;
    })
    .toBe(versionBureau);
  await collab.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  const conflitTel = collab.getByRole('dialog', {
    name: 'Résolution de conflit de synchronisation',
  });
  await expect(conflitTel).toBeVisible();
  await capturer(collab, 'confiance-conflit-telephone');
  await conflitTel.getByRole('button', { name: 'Reporter' }).click();
  await expect(conflitTel).toHaveCount(0);
  await expect(collab.getByText(/Conflit de version détecté/)).toHaveCount(0);
  await expect(collab.getByText('· 1 opération(s) en attente')).toBeVisible();
  // Une cadence passe : ni renvoi, ni fenêtre rouverte d'elle-même.
  await collab.waitForTimeout(5000);
  await expect(collab.getByText('· 1 opération(s) en attente')).toBeVisible();
  await expect(conflitTel).toHaveCount(0);
  expect((await fiche(principal))?.observations).toBe('Bureau 2');

  // « Synchroniser » rouvre la fenêtre ; le téléphone garde sa version, le propriétaire est prévenu.
  await collab.getByRole('button', { name: 'Synchroniser' }).click();
  await expect(conflitTel).toBeVisible();
  await conflitTel.getByRole('button', { name: 'Garder ma version locale' }).click();
  await expect(collab.getByText(/opération\(s\) en attente/)).toHaveCount(0, { timeout: 10_000 });
  await expect(
    principal.getByText(
      new RegExp(
        `^Awa Diop a gardé sa version de la fiche ${CODE} \\(${DEMANDES}\\) : votre version v${versionBureau} est remplacée\\.`,
      ),
    ),
  ).toBeVisible({ timeout: 10_000 });
  await expect
    .poll(async () => (await fiche(principal))?.observations)
    .toBe('Version du téléphone');
  await capturer(principal, 'confiance-avis-proprietaire');

  // ---- Historique : ancienne et nouvelle valeur, puis la version du bureau rétablie.
  await ligne.getByRole('button', { name: 'Ouvrir' }).click();
  const historique = principal.getByRole('region', { name: 'Historique' });
  await expect(historique).toBeVisible();
  await expect(
    historique.getByText('Points anti-refus & suivi : Bureau 2 → Version du téléphone'),
  ).toBeVisible();
  await expect(
    historique.getByText(
      `Version de Awa Diop gardée sur conflit : elle remplace la v${versionBureau}`,
      { exact: false },
    ),
  ).toBeVisible();
  await capturer(principal, 'confiance-historique');
  await historique
    .getByRole('listitem')
    .filter({ hasText: 'Points anti-refus & suivi : Version du bureau → Bureau 2' })
    .getByRole('button', { name: 'Rétablir cette version' })
    .click();
  await expect(
    principal.getByText('Version rétablie : elle est enregistrée comme nouvelle version.'),
  ).toBeVisible();
  await expect.poll(async () => (await fiche(principal))?.observations).toBe('Bureau 2');

  await ctxCollab.close();
  await ctxPrincipal.close();
});
