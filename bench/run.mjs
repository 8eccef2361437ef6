// Lanceur des bancs d'essai : chaque bench/*.bench.ts est construit par Vite, servi sur
// 127.0.0.1 et exécuté dans Chromium sans affichage ; ses mesures sont imprimées.
// Usage : npm run bench [-- filtre…]   (filtre = morceau du nom de fichier)
import { createServer } from 'node:http';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, extname, join, resolve } from 'node:path';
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
const bancs = (await readdir(dossierBancs))
  .filter((f) => f.endsWith('.bench.ts'))
  .map((f) => basename(f, '.bench.ts'))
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
  build: {
    outDir: sortie,
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: false,
    rolldownOptions: {
      input: Object.fromEntries(bancs.map((nom) => [nom, resolve(dossierBancs, `${nom}.bench.ts`)])),
      output: { entryFileNames: '[name].js', chunkFileNames: '[name]-[hash].js' },
    },
  },
});

// Une page HTML par banc, générée à la volée ; le reste est servi depuis le dossier construit.
const serveur = createServer(async (requete, reponse) => {
  const chemin = decodeURIComponent(new URL(requete.url ?? '/', 'http://x').pathname).replace(/^\/+/, '');
  try {
    if (chemin.endsWith('.html')) {
      const nom = basename(chemin, '.html');
      reponse.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      reponse.end(`<!doctype html><meta charset="utf-8"><script type="module" src="./${nom}.js"></script>`);
      return;
    }
    const fichier = resolve(sortie, chemin);
    if (!fichier.startsWith(sortie + '/') || extname(fichier) !== '.js') throw new Error('hors dossier');
    reponse.writeHead(200, { 'content-type': 'text/javascript; charset=utf-8' });
    reponse.end(await readFile(fichier));
  } catch {
    reponse.writeHead(404).end();
  }
});
await new Promise((ok) => serveur.listen(0, '127.0.0.1', ok));
const adresse = `http://127.0.0.1:${serveur.address().port}`;

const navigateur = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ARGS_CHROMIUM });
let echecs = 0;
try {
  for (const nom of bancs) {
    const contexte = await navigateur.newContext();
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
    for (const m of resultat.mesures) console.log(`  ${m.libelle} : ${m.valeur.toFixed(2)} ${m.unite}`);
    await contexte.close();
  }
} finally {
  await navigateur.close();
  serveur.close();
  await rm(sortie, { recursive: true, force: true });
}
process.exit(echecs === 0 ? 0 : 1);
