// La vraie fenêtre de l'hôte (GTK + WebKitGTK sous Xvfb) en appareil maître, son vrai serveur
// Wi-Fi, et Chromium en collaborateur : la fenêtre crée le propriétaire, active le partage et
// invite ; le collaborateur rejoint, personnalise ses accès et écrit ; la fenêtre voit la fiche
// arriver dans son magasin sous l'identifiant du collaborateur.
import { expect, test } from '@playwright/test';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { CHROMIUM_COLLAB_LAN, rejoindreParInvitation } from './collab-lan';
import { remplir } from './modules-parcours';
import { DOSSIER_CAPTURES, FORMATS, noterMesure } from './parcours-acces';

const FENETRE = resolve(import.meta.dirname, '../../build/host/tests/fenetre_integration');

test.use(CHROMIUM_COLLAB_LAN);
test.setTimeout(300_000);

// Gestes dans la page de la fenêtre, partagés avec l'essai C++ de la fenêtre (outils-page.js,
// vérifié par tsc) : mêmes événements que la saisie au clavier. Le texte du module, sans le mot
// « export » en tête de ligne, précède le script, joué comme le corps d'une fonction asynchrone.
const OUTILS_PAGE = readFileSync(resolve(import.meta.dirname, 'outils-page.js'), 'utf8').replace(
  /^export /gm,
  '',
);
// Script de la fenêtre, après les gestes partagés. Elle y attend le collaborateur de Chromium :
// des attentes plus longues que les 30 s par défaut.
const SCRIPT_FENETRE = String.raw`const longtemps = 120000;
await attendre(() => texteVisible("Initialisation de l'appareil maître"), 'configuration', longtemps);
saisir('Identifiant du Propriétaire *', 'joseph');
saisir('Code PIN personnel (6 chiffres) *', '739150');
await cliquerQuandActif('Configurer ma structure');
await attendre(() => champ('Nom de votre structure'), 'seconde étape', longtemps);
saisir('Nom de votre structure', 'Cabinet Visa Kinshasa');
saisir('Nom complet du signataire', 'Joseph Kabasele');
await cliquerQuandActif('Créer le compte et démarrer');
await attendre(() => texteVisible('Tableau de bord — '), 'tableau de bord', longtemps);
await cliquerQuandActif('Équipe', document.querySelector('nav[aria-label="Navigation latérale"]'));
await attendre(() => texteVisible('Serveur Wi-Fi arrêté'), "écran d'équipe", longtemps);
await cliquerQuandActif('Activer le partage Wi-Fi local');
const badge = await attendre(() => [...document.querySelectorAll('.tx-badge')].find((b) => b.textContent.startsWith('Actif · ')), 'partage actif', longtemps);
const url = badge.textContent.slice('Actif · '.length);
saisir('Nom complet *', 'Mireille Tshala');
saisir('Identifiant *', 'mireille');
saisir('Mot de passe *', 'initial-2026');
saisir('PIN (6 chiffres) *', '246810');
await cliquerQuandActif('Créer collaborateur & invitation 15 min');
const annonce = await attendre(() => /Invitation (\d{6}) valable/.exec(document.body.innerText), 'invitation', longtemps);
await window.__TOLVEX__.invoke('enregistrer_fichier_local', {
  dossierApp: 'TOLVEX Orsenne', nomFichier: 'invitation-essai.json',
  contenuBase64: btoa(JSON.stringify({ code: annonce[1], url })), ouvrirApres: false });
const fiche = await attendre(async () => (await lireStore('demandes_visa')).find((f) => f.code_dossier === 'DOS-FEN-0001'), 'fiche du collaborateur', longtemps);
const journal = (await lireStore('journal')).filter((e) => e.cible === 'demandes_visa:' + fiche.id)
  .map(({ utilisateur, action }) => ({ utilisateur, action }));
await attendre(() => texteVisible('Appareils secondaires connectés (1)') && texteVisible('Personnalisé'), 'appareil et compte personnalisé', longtemps);
return JSON.stringify({ url, fiche: { code_dossier: fiche.code_dossier, version: fiche.version_enregistrement }, journal });
`;

test('vraie fenêtre en appareil maître, Chromium en collaborateur sur son serveur', async ({
  browser,
}) => {
  test.skip(!existsSync(FENETRE), 'fenêtre non construite (TOLVEX_FENETRE=OFF)');
  const dossier = mkdtempSync(join(tmpdir(), 'tolvex-fenetre-wifi-'));
  const script = join(dossier, 'script.js');
  writeFileSync(script, `${OUTILS_PAGE}\n${SCRIPT_FENETRE}`);
  const maison = join(dossier, 'maison');
  const env: Record<string, string> = { ...(process.env as Record<string, string>) };
  delete env.XDG_DATA_HOME;
  delete env.XDG_DOCUMENTS_DIR;
  const fenetre = spawn(
    'xvfb-run',
    ['-a', FENETRE, '--fenetre', script, resolve(DOSSIER_CAPTURES, 'wifi-fenetre-principal.png')],
    {
      env: { ...env, HOME: maison, NO_AT_BRIDGE: '1' },
      stdio: ['ignore', 'pipe', 'pipe'],
      // Groupe à part : l'arrêt emporte xvfb-run, Xvfb et la fenêtre ensemble.
      detached: true,
    },
  );
  let sortie = '';
  fenetre.stdout.on('data', (m: Buffer) => (sortie += m.toString()));
  fenetre.stderr.on('data', (m: Buffer) => (sortie += m.toString()));
  const fin = new Promise<number | null>((ok) => fenetre.on('exit', (code) => ok(code)));
  try {
    const fichier = join(maison, 'Documents', 'TOLVEX Orsenne', 'invitation-essai.json');
    // Une fenêtre sortie avant l'invitation n'en écrira plus : sa sortie dit pourquoi.
    await expect
      .poll(() => existsSync(fichier) || fenetre.exitCode !== null, { timeout: 180_000 })
      .toBe(true);
    expect(existsSync(fichier), sortie).toBe(true);
    const { code, url } = JSON.parse(readFileSync(fichier, 'utf8')) as {
      code: string;
      url: string;
    };
    const port = new URL(url).port;

    const collab = await (await browser.newContext({ viewport: FORMATS.telephone })).newPage();
    await rejoindreParInvitation(
      collab,
      `http://collab.lan:${port}/rejoindre-equipe?invite=${code}`,
      {
        motDePasse: 'initial-2026',
        pinInitial: '246810',
        pinPersonnel: '802461',
      },
    );
    await expect(collab.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible({
      timeout: 60_000,
    });
    await collab.getByRole('button', { name: 'Menu principal' }).click();
    await collab
      .getByRole('navigation', { name: 'Menu des modules' })
      .getByRole('button', { name: 'Demandes de visa et consulats', exact: true })
      .click();
    await collab.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
    await remplir(collab, {
      'Code dossier': 'DOS-FEN-0001',
      'Pays & Consulat': 'Belgique — Ambassade à Kinshasa',
      'N° formulaire officiel': 'BEL-KIN-2027-07',
      'Durée séjour': '14',
      'Frais visa & centre': '90 000',
      'Déjà réglé': '0',
    });
    const debut = Date.now();
    await collab.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await expect(collab.getByText('Enregistrement créé avec succès.')).toBeVisible();

    expect(await fin, sortie).toBe(0);
    noterMesure(
      `fenêtre réelle : fiche du collaborateur reçue et vérifiée ${Date.now() - debut} ms après l'envoi`,
    );
    const resultat = JSON.parse(/RESULTAT (.*)/.exec(sortie)?.[1] ?? 'null') as {
      fiche: unknown;
      journal: unknown;
    } | null;
    expect(resultat, sortie).not.toBeNull();
    expect(resultat!.fiche).toEqual({ code_dossier: 'DOS-FEN-0001', version: 1 });
    expect(resultat!.journal).toEqual([{ utilisateur: 'mireille', action: 'CREATION' }]);
  } finally {
    if (fenetre.exitCode === null && fenetre.pid) process.kill(-fenetre.pid, 'SIGTERM');
    rmSync(dossier, { recursive: true, force: true });
  }
});
