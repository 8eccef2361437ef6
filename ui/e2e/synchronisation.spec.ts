// Deux installations qui ne partagent aucun réseau (deux profils de Chromium) : paquets de
// synchronisation dans les deux sens, conflit arbitré, puis sauvegarde chiffrée restaurée
// d'un profil sur l'autre.
import { type Browser, type BrowserContext, expect, test, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { lireStore } from './base-page';
import { chargerExemples, ouvrirModule } from './modules-parcours';
import {
  allerVers,
  capturer,
  configurerProprietaire,
  FORMATS,
  PROPRIETAIRE,
} from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';
const ID = 'ex-module1-1';
type Fiche = Record<string, unknown>;

async function ouvrirEquipe(page: Page): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Navigation latérale' })
    .getByRole('button', { name: 'Équipe', exact: true })
    .click();
  await expect(page.getByRole('button', { name: 'Exporter paquet sync (.json)' })).toBeVisible();
}

async function telecharger(page: Page, declencher: () => Promise<void>) {
  const [telechargement] = await Promise.all([page.waitForEvent('download'), declencher()]);
  return {
    nom: telechargement.suggestedFilename(),
    texte: await readFile(await telechargement.path(), 'utf8'),
  };
}

async function exporterPaquet(page: Page) {
  await ouvrirEquipe(page);
  return telecharger(page, () =>
    page.getByRole('button', { name: 'Exporter paquet sync (.json)' }).click(),
  );
}

async function importerPaquet(page: Page, paquet: { nom: string; texte: string }, message: string) {
  await ouvrirEquipe(page);
  await page.getByLabel('Importer paquet sync (.json)').setInputFiles({
    name: paquet.nom,
    mimeType: 'application/json',
    buffer: Buffer.from(paquet.texte, 'utf8'),
  });
  // L'origine est montrée avant d'appliquer ; les deux profils sont deux organisations.
  const origine = page.getByRole('dialog', { name: 'Importer un paquet de synchronisation' });
  await expect(origine).toContainText('Agence de Pointe-Noire');
  await expect(origine.getByRole('alert')).toContainText('ne vient pas de votre organisation');
  await origine.getByRole('button', { name: 'Importer quand même' }).click();
  await expect(page.getByText(message)).toBeVisible();
}

/** Paquet de `de` importé par `vers`, qui annonce `message`. */
async function echanger(de: Page, vers: Page, message: string): Promise<void> {
  await importerPaquet(vers, await exporterPaquet(de), message);
}

/** Premier échange A → B : le paquet nommé et annoncé, toutes ses fiches ajoutées chez B. */
async function premierEchange(a: Page, b: Page): Promise<void> {
  const premier = await exporterPaquet(a);
  expect(premier.nom).toMatch(/^sync-krn-\d+\.json$/);
  await expect(
    a.getByText(/^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. /),
  ).toBeVisible();
  const nbFiches = Object.values(
    JSON.parse(premier.texte).tables as Record<string, unknown[]>,
  ).flat().length;
  await importerPaquet(
    b,
    premier,
    `Synchronisation : ${nbFiches} ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.`,
  );
}

async function modifierObservations(
  page: Page,
  texte: string,
  code = 'KRN-2026-001',
): Promise<void> {
  await ouvrirModule(page, 'bureau', DEMANDES);
  await page
    .locator('tbody tr')
    .filter({ hasText: code })
    .getByRole('button', { name: 'Ouvrir', exact: true })
    .click();
  await page.getByRole('button', { name: 'Modifier', exact: true }).click();
  await page.getByRole('textbox', { name: /^Points anti-refus/ }).fill(texte);
  await page.getByRole('button', { name: 'Mettre à jour' }).click();
  await expect(page.getByText('Modifications enregistrées.')).toBeVisible();
}

async function fiche(page: Page): Promise<Fiche> {
  return (await lireStore<Fiche>(page, 'demandes_visa')).find((f) => f.id === ID)!;
}

// Profils ouverts par un essai, fermés après lui : ceux des essais précédents ne chargent plus
// la machine pendant le démarrage des suivants.
const profils: BrowserContext[] = [];
test.afterEach(async () => {
  await Promise.all(profils.splice(0).map((c) => c.close()));
});

async function ouvrirProfil(browser: Browser): Promise<Page> {
  const contexte = await browser.newContext({ viewport: FORMATS.bureau, acceptDownloads: true });
  profils.push(contexte);
  return contexte.newPage();
}

/** A avec les exemples, B vide sous une autre organisation : deux profils de Chromium. */
async function deuxProfils(browser: Browser): Promise<[Page, Page]> {
  const a = await ouvrirProfil(browser);
  const b = await ouvrirProfil(browser);
  await a.goto('/');
  await configurerProprietaire(a);
  await chargerExemples(a);
  await b.goto('/');
  await configurerProprietaire(b, { ...PROPRIETAIRE, structure: 'Agence de Pointe-Noire' });
  return [a, b];
}

test.describe('deux profils sans réseau commun', () => {
  test.use({ viewport: FORMATS.bureau, acceptDownloads: true });
  // Deux installations, chacune avec son propriétaire (PIN haché) et plusieurs échanges : long.
  test.describe.configure({ timeout: 180_000 });

  test('paquets dans les deux sens, conflit arbitré, la version résolue l’emporte ensuite', async ({
    browser,
  }) => {
    const [a, b] = await deuxProfils(browser);
    await premierEchange(a, b);
    expect(await fiche(b)).toEqual(await fiche(a));

    // Même fiche modifiée des deux côtés : version 2 de part et d'autre, contenus différents.
    await modifierObservations(a, 'Vu au consulat par Brazzaville');
    await modifierObservations(b, 'Relancé par Pointe-Noire');
    await echanger(
      a,
      b,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.',
    );

    const fenetre = b.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    await expect(
      fenetre.getByRole('heading', { name: 'Conflit de synchronisation (1 restant)' }),
    ).toBeVisible();
    await expect(fenetre).toContainText(`Module : ${DEMANDES} · Fiche ${ID.slice(0, 12)} ·`);
    await expect(fenetre.getByText('Conflit paquet local (.json)')).toBeVisible();
    await expect(
      fenetre.getByRole('columnheader', { name: 'Ma version locale (v2)' }),
    ).toBeVisible();
    const ecart = fenetre.locator('tr.tx-conflit__ecart');
    await expect(ecart).toHaveCount(1);
    await expect(ecart).toContainText('Points anti-refus & suivi');
    await expect(ecart).toContainText('Relancé par Pointe-Noire');
    await expect(ecart).toContainText('Vu au consulat par Brazzaville');
    await capturer(b, 'synchronisation-conflit-bureau');

    await fenetre.getByRole('button', { name: 'Garder ma version locale' }).click();
    await expect(fenetre).toHaveCount(0);
    await expect(
      b.getByText('Conflit résolu sur ex-module1 (version locale conservée).'),
    ).toBeVisible();
    const resolue = await fiche(b);
    expect(resolue).toMatchObject({
      version_enregistrement: 3,
      observations: 'Relancé par Pointe-Noire',
    });

    // B → A : la version résolue remplace celle de A ; A → B ensuite : plus rien à arbitrer.
    await echanger(
      b,
      a,
      'Synchronisation : 0 ajouté(s), 1 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect(await fiche(a)).toEqual(resolue);
    await echanger(
      a,
      b,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect(await fiche(b)).toEqual(resolue);
    const journal = await lireStore<Fiche>(b, 'journal');
    expect(
      journal.some((e) => e.action === 'CONFLIT_RESOLU_LOCAL' && e.details === 'version=3'),
    ).toBe(true);
  });

  test('une sauvegarde chiffrée d’un profil se restaure sur un profil neuf', async ({
    browser,
  }) => {
    const [a, b] = await deuxProfils(browser);
    await allerVers(a, 'bureau', 'parametres');
    await a.getByRole('button', { name: 'Exporter sauvegarde AES-256-GCM' }).click();
    const dialogueA = a.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    await expect(
      dialogueA.getByRole('heading', { name: 'Exporter une sauvegarde chiffrée' }),
    ).toBeVisible();
    await dialogueA.getByLabel('Phrase secrète *').fill('court');
    await dialogueA.getByRole('button', { name: 'Chiffrer et enregistrer' }).click();
    await expect(
      dialogueA.getByText('La phrase secrète doit contenir au moins 6 caractères.'),
    ).toBeVisible();
    await dialogueA.getByLabel('Phrase secrète *').fill('Baobab 2026');
    await expect(dialogueA.getByRole('alert')).toHaveCount(0);
    const sauvegarde = await telecharger(a, () =>
      dialogueA.getByRole('button', { name: 'Chiffrer et enregistrer' }).click(),
    );
    expect(sauvegarde.nom).toMatch(/^krn-sauvegarde-\d+\.tolvex\.json$/);
    await expect(
      a.getByText(/^Sauvegarde chiffrée AES-256-GCM créée\. Fichier « krn-sauvegarde-/),
    ).toBeVisible();
    await expect(dialogueA).toHaveCount(0);

    await chargerExemples(b);
    await modifierObservations(b, 'Donnée de Pointe-Noire à ne pas perdre');
    const avantRestauration = await lireStore(b, 'demandes_visa');
    await allerVers(b, 'bureau', 'parametres');

    // Un fichier qui n'est pas une sauvegarde est reconnu avant toute phrase secrète.
    await b.getByLabel('Restaurer sauvegarde').setInputFiles({
      name: 'devis.pdf',
      mimeType: 'application/pdf',
      buffer: Buffer.from('%PDF-1.7\n', 'utf8'),
    });
    await expect(
      b.getByText(
        "Ce fichier est un document PDF, pas une sauvegarde chiffrée. Rien n'a été modifié.",
      ),
    ).toBeVisible();
    await expect(b.getByRole('dialog')).toHaveCount(0);
    const choisir = () =>
      b.getByLabel('Restaurer sauvegarde').setInputFiles({
        name: sauvegarde.nom,
        mimeType: 'application/json',
        buffer: Buffer.from(sauvegarde.texte, 'utf8'),
      });
    await choisir();
    const dialogueB = b.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
    await dialogueB.getByLabel('Phrase secrète *').fill('Baobab 2025');
    await dialogueB.getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
    await expect(
      dialogueB.getByText('Phrase secrète incorrecte ou fichier de sauvegarde invalide.'),
    ).toBeVisible();
    expect(await lireStore(b, 'demandes_visa')).toEqual(avantRestauration);
    await dialogueB.getByRole('button', { name: 'Annuler' }).click();

    // Le même fichier peut être choisi de nouveau ; déchiffré, il dit ce qu'il remplacera.
    await choisir();
    await dialogueB.getByLabel('Phrase secrète *').fill('Baobab 2026');
    await dialogueB.getByRole('button', { name: 'Déchiffrer et restaurer' }).click();
    await expect(dialogueB).toContainText(`${DEMANDES} : 3 fiche(s)`);
    await expect(dialogueB).toContainText('Une copie de sécurité des données actuelles');
    await capturer(b, 'sauvegarde-resume-bureau');
    const copie = await telecharger(b, () =>
      dialogueB.getByRole('button', { name: 'Remplacer mes données' }).click(),
    );
    expect(copie.nom).toMatch(/^krn-copie-avant-restauration-\d{4}-\d\d-\d\d-\d{6}\.tolvex\.json$/);
    expect(Object.keys(JSON.parse(copie.texte))).toContain('donnees');
    await expect(
      b.getByText(
        /^Sauvegarde restaurée : 5 module\(s\), \d+ fiche\(s\)\. Copie de sécurité : krn-copie/,
      ),
    ).toBeVisible();
    // Export et restauration laissent leur trace au journal.
    const actions = (await lireStore<Fiche>(b, 'journal')).map((e) => e.action);
    expect(actions).toEqual(
      expect.arrayContaining(['EXPORT_SAUVEGARDE', 'RESTAURATION_SAUVEGARDE']),
    );
    for (const table of ['demandes_visa', 'budget_visa'])
      expect(await lireStore(b, table)).toEqual(await lireStore(a, table));
    await expect(b.getByLabel('Entreprise *')).toHaveValue(PROPRIETAIRE.structure);
    await capturer(b, 'sauvegarde-restauree-bureau');
  });

  test('une suppression ne l’emporte pas en silence sur une modification plus récente', async ({
    browser,
  }) => {
    const [a, b] = await deuxProfils(browser);
    await premierEchange(a, b);

    // A supprime KRN-2026-002 ; B, qui ne le sait pas encore, la modifie (version 2).
    await ouvrirModule(a, 'bureau', DEMANDES);
    await a.getByRole('checkbox', { name: /KRN-2026-002/ }).check();
    await a
      .getByRole('region', { name: 'Sélection' })
      .getByRole('button', { name: 'Supprimer (1)' })
      .click();
    await a
      .getByRole('dialog', { name: 'Confirmer la suppression' })
      .getByRole('button', { name: 'Confirmer la suppression' })
      .click();
    await modifierObservations(b, 'Modifiée après la suppression', 'KRN-2026-002');

    await echanger(
      a,
      b,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.',
    );
    const fenetre = b.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    await expect(fenetre).toContainText('supprimée sur un appareil après avoir été modifiée');
    await expect(fenetre.getByRole('columnheader', { name: /^Supprimée le / })).toBeVisible();
    await expect(fenetre.getByRole('button', { name: 'Supprimer' })).toBeInViewport();
    await capturer(b, 'synchronisation-suppression-bureau');
    await fenetre.getByRole('button', { name: 'Garder cette version' }).click();
    await expect(fenetre).toHaveCount(0);
    const gardee = (await lireStore<Fiche>(b, 'demandes_visa')).find(
      (f) => f.code_dossier === 'KRN-2026-002',
    );
    expect(gardee).toMatchObject({ version_enregistrement: 3 });

    // Dans l'autre sens, A voit la fiche revenir comme un conflit, pas en silence ; après son
    // choix, un nouvel échange n'ajoute ni ne supprime plus rien.
    await echanger(
      b,
      a,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 1 conflit(s) à arbitrer.',
    );
    const fenetreA = a.getByRole('dialog', { name: 'Résolution de conflit de synchronisation' });
    await fenetreA.getByRole('button', { name: 'Supprimer' }).click();
    await expect(fenetreA).toHaveCount(0);
    await echanger(
      a,
      b,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    await echanger(
      b,
      a,
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
  });
});
