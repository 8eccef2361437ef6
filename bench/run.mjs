// Lanceur des bancs d'essai : chaque bench/**/*.bench.ts(x) est construit par Vite (JSX et CSS
// compris), servi sur 127.0.0.1 et exécuté dans Chromium sans affichage ; ses mesures sont imprimées.
// Usage : npm run bench [-- filtre…]   (filtre = morceau du nom de fichier)
import { createServer } from 'node:http';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, extname, join, resolve } from 'node:path';
import preact from '@preact/preset-vite';
import { build } from 'vite';
import { chromium } from 'playwright-core';

const racine = resolve(import.meta.dirname, '..');
const dossierBancs = resolve(racine, 'bench');
const DELAI_BANC_MS = 15 * 60 * 1000;
const ARGS_CHROMIUM = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

const filtres = process.argv.slice(2);
const TYPES = { '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8' };

// Nom d'un banc : son chemin sous bench/ sans extension, « / » remplacé par « - ».
const fichiersBancs = new Map(
  (await readdir(dossierBancs, { recursive: true }))
    .filter((f) => /\.bench\.tsx?$/.test(f))
    .map((f) => [f.replace(/\.bench\.tsx?$/, '').replaceAll('/', '-'), resolve(dossierBancs, f)]),
);
const bancs = [...fichiersBancs.keys()]
  .filter((nom) => filtres.length === 0 || filtres.some((f) => nom.includes(f)))
  .sort();
if (bancs.length === 0) {
  console.error('Aucun banc ne correspond.');
  process.exit(1);
}

const sortie = await mkdtemp(join(tmpdir(), 'tolvex-bench-'));
await build({
  configFile: false,
  root: racine,
  logLevel: 'warn',
  plugins: [preact()],
  build: {
    outDir: sortie,
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: false,
    rolldownOptions: {
      input: Object.fromEntries(bancs.map((nom) => [nom, fichiersBancs.get(nom)])),
      output: {
        entryFileNames: '[name].js',
        chunkFileNames: '[name]-[hash].js',
        assetFileNames: '[name][extname]',
      },
    },
  },
});

// Une page HTML par banc, générée à la volée ; le reste est servi depuis le dossier construit.
const serveur = createServer(async (requete, reponse) => {
  const chemin = decodeURIComponent(new URL(requete.url ?? '/', 'http://x').pathname).replace(
    /^\/+/,
    '',
  );
  try {
    if (chemin.endsWith('.html')) {
      const nom = basename(chemin, '.html');
      reponse.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      reponse.end(
        `<!doctype html><html data-theme="clair"><meta charset="utf-8"><link rel="stylesheet" href="./${nom}.css">` +
          `<script type="module" src="./${nom}.js"></script></html>`,
      );
      return;
    }
    const fichier = resolve(sortie, chemin);
    const type = TYPES[extname(fichier)];
    if (!fichier.startsWith(`${sortie}/`) || !type) throw new Error('hors dossier');
    const contenu = await readFile(fichier);
    reponse.writeHead(200, { 'content-type': type });
    reponse.end(contenu);
  } catch {
    reponse.writeHead(404).end();
  }
});
await new Promise((ok) => serveur.listen(0, '127.0.0.1', ok));
const adresse = `http://127.0.0.1:${serveur.address().port}`;

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ARGS_CHROMIUM,
});
let echecs = 0;
try {
  for (const nom of bancs) {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await contexte.newPage();
    page.on('pageerror', (e) => console.error(`[${nom}] ${e.message}`));
    await page.goto(`${adresse}/${nom}.html`);
    const poignee = await page.waitForFunction(() => window.__resultatBanc, null, {
      timeout: DELAI_BANC_MS,
      polling: 500,
    });
    const resultat = await poignee.jsonValue();
    console.log(`\n${resultat.titre} (${nom})`);
    if (resultat.erreur) {
      echecs += 1;
      console.log(`  ÉCHEC : ${resultat.erreur}`);
    }
    for (const m of resultat.mesures)
      console.log(`  ${m.libelle} : ${m.valeur.toFixed(2)} ${m.unite}`);
    await contexte.close();
  }
} finally {
  await navigateur.close();
  serveur.close();
  await rm(sortie, { recursive: true, force: true });
}
process.exit(echecs === 0 ? 0 : 1);
