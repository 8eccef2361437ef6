// Lanceur de tous les bancs d'essai du projet, trouvés par leur nom sous bench/ :
// - *.bench.ts(x) : page construite par Vite (JSX et CSS compris), servie sur 127.0.0.1 et exécutée
//   dans Chromium sans affichage ; elle publie ses mesures par publierBanc (bench/banc.ts) ;
// - *.bench.mjs, *.bench.sh : processus lancé depuis la racine (node ou bash) ; il écrit son
//   résultat, au format ResultatBanc de bench/banc.ts, dans le fichier nommé par TOLVEX_BANC_SORTIE
//   (ce qu'il imprime lui-même passe tel quel).
// Chaque mesure est imprimée avec sa référence nue du même passage, le rapport, et son objectif.
// Usage : npm run bench [-- filtre…]   (filtre = morceau du nom du banc)
// Avec TOLVEX_BANC_PROFIL=<dossier>, chaque banc-page y laisse son profil processeur
// (<nom>.cpuprofile, à ouvrir dans l'onglet Performance des outils de développement de Chromium).
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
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
const dossierProfils = process.env.TOLVEX_BANC_PROFIL;
const TYPES = { '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8' };

const PAGE = /\.bench\.tsx?$/;
const PROCESSUS = /\.bench\.(mjs|sh)$/;

// Nom d'un banc : son chemin sous bench/ sans « .bench.* », « / » remplacé par « - ».
const fichiersBancs = new Map(
  (await readdir(dossierBancs, { recursive: true }))
    .filter((f) => PAGE.test(f) || PROCESSUS.test(f))
    .map((f) => [f.replace(/\.bench\.\w+$/, '').replaceAll('/', '-'), resolve(dossierBancs, f)]),
);
const retenus = [...fichiersBancs.keys()]
  .filter((nom) => filtres.length === 0 || filtres.some((f) => nom.includes(f)))
  .sort();
const bancs = retenus.filter((nom) => PAGE.test(fichiersBancs.get(nom)));
const processus = retenus.filter((nom) => PROCESSUS.test(fichiersBancs.get(nom)));
if (retenus.length === 0) {
  console.error('Aucun banc ne correspond.');
  process.exit(1);
}

const nombre = (v) => (Math.abs(v) >= 100 ? v.toFixed(0) : v.toFixed(2));
const bilan = { tenus: 0, manques: [] };
let echecs = 0;

function imprimer(nom, resultat) {
  console.log(`\n${resultat.titre} (${nom})`);
  if (resultat.erreur) {
    echecs += 1;
    console.log(`  ÉCHEC : ${resultat.erreur}`);
  }
  for (const m of resultat.mesures ?? []) {
    let ligne = `  ${m.libelle} : ${nombre(m.valeur)} ${m.unite}`;
    const rapport = m.reference ? m.valeur / m.reference.valeur : undefined;
    if (m.reference) {
      ligne += `  |  ${m.reference.libelle} : ${nombre(m.reference.valeur)} ${m.unite}`;
      ligne += `  |  rapport ${rapport.toFixed(2)}×`;
    }
    const o = m.objectif;
    if (o) {
      const tenu =
        (o.max === undefined || m.valeur <= o.max) &&
        (o.rapportMax === undefined || (rapport !== undefined && rapport <= o.rapportMax)) &&
        (o.rapportMin === undefined || (rapport !== undefined && rapport >= o.rapportMin));
      const cible = [
        o.max !== undefined ? `≤ ${o.max} ${m.unite}` : '',
        o.rapportMax !== undefined ? `rapport ≤ ${o.rapportMax}×` : '',
        o.rapportMin !== undefined ? `rapport ≥ ${o.rapportMin}×` : '',
      ]
        .filter(Boolean)
        .join(', ');
      ligne += `  [objectif ${cible} : ${tenu ? 'tenu' : 'NON TENU'}]`;
      if (tenu) bilan.tenus += 1;
      else bilan.manques.push(`${resultat.titre} — ${m.libelle}`);
    }
    console.log(ligne);
  }
}

// Bancs-processus d'abord : ils n'ont besoin ni de Vite ni de Chromium.
for (const nom of processus) {
  const fichier = fichiersBancs.get(nom);
  const dossierSortie = await mkdtemp(join(tmpdir(), 'tolvex-bench-processus-'));
  const fichierSortie = join(dossierSortie, 'resultat.json');
  try {
    console.log(`\n— ${nom} —`);
    const execution = spawnSync(fichier.endsWith('.sh') ? 'bash' : process.execPath, [fichier], {
      cwd: racine,
      stdio: 'inherit',
      env: { ...process.env, TOLVEX_BANC_SORTIE: fichierSortie },
      timeout: DELAI_BANC_MS,
    });
    let resultat;
    try {
      resultat = JSON.parse(await readFile(fichierSortie, 'utf8'));
    } catch {
      resultat = {
        titre: nom,
        mesures: [],
        erreur: 'aucun résultat écrit dans TOLVEX_BANC_SORTIE',
      };
    }
    if (execution.status !== 0) {
      resultat.erreur ??= `sortie en erreur (${execution.status ?? execution.signal})`;
    }
    imprimer(nom, resultat);
  } finally {
    await rm(dossierSortie, { recursive: true, force: true });
  }
}

if (bancs.length > 0) await executerPages();
console.log(
  `\nObjectifs : ${bilan.tenus} tenu(s), ${bilan.manques.length} non tenu(s)` +
    bilan.manques.map((m) => `\n  non tenu : ${m}`).join(''),
);
process.exit(echecs === 0 ? 0 : 1);

async function executerPages() {
  const sortie = await mkdtemp(join(tmpdir(), 'tolvex-bench-'));
  await build({
    configFile: resolve(dossierBancs, 'vite.config.ts'),
    root: racine,
    logLevel: 'warn',
    build: {
      outDir: sortie,
      emptyOutDir: true,
      target: 'es2022',
      modulePreload: false,
      // Un profil se lit avec les vrais noms de fonctions.
      minify: !dossierProfils,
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
  try {
    for (const nom of bancs) {
      const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
      const page = await contexte.newPage();
      page.on('pageerror', (e) => console.error(`[${nom}] ${e.message}`));
      // Page vide de la même origine d'abord : le profileur suit ensuite le même processus.
      let profileur;
      if (dossierProfils) {
        await page.goto(`${adresse}/vide.html`);
        profileur = await contexte.newCDPSession(page);
        await profileur.send('Profiler.enable');
        await profileur.send('Profiler.start');
      }
      await page.goto(`${adresse}/${nom}.html`);
      const poignee = await page.waitForFunction(() => window.__resultatBanc, null, {
        timeout: DELAI_BANC_MS,
        polling: 500,
      });
      imprimer(nom, await poignee.jsonValue());
      if (profileur) {
        const { profile } = await profileur.send('Profiler.stop');
        await mkdir(dossierProfils, { recursive: true });
        const fichier = resolve(dossierProfils, `${nom}.cpuprofile`);
        await writeFile(fichier, JSON.stringify(profile));
        console.log(`  profil processeur : ${fichier}`);
      }
      await contexte.close();
    }
  } finally {
    await navigateur.close();
    serveur.close();
    await rm(sortie, { recursive: true, force: true });
  }
}
