// Taille du script initial de l'interface construite et des morceaux différés de l'écrivain PDF
// (bibliothèque et polices) : l'écrivain doit rester hors du premier script.
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { build } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const sortie = await mkdtemp(join(tmpdir(), 'tolvex-script-'));
const ko = (octets) => octets / 1000;
try {
  await build({
    configFile: resolve(racine, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: sortie, emptyOutDir: true },
  });
  const html = await readFile(join(sortie, 'index.html'), 'utf8');
  const initial = /src="\.\/assets\/([^"]+\.js)"/.exec(html)?.[1];
  const fichiers = (await readdir(join(sortie, 'assets'))).filter((n) => n.endsWith('.js'));
  const contenus = new Map();
  for (const f of fichiers) contenus.set(f, await readFile(join(sortie, 'assets', f)));
  const texteInitial = contenus.get(initial)?.toString('utf8') ?? '';
  // Le morceau de l'écrivain est celui qui embarque jsPDF et les polices Roboto.
  const ecrivain = fichiers.filter((f) => contenus.get(f).includes('Roboto-MediumItalic'));
  const tailleEcrivain = ecrivain.reduce((s, f) => s + contenus.get(f).length, 0);
  const resultat = {
    titre: 'Script initial et écrivain PDF différé',
    mesures: [
      { libelle: 'script initial', valeur: ko(contenus.get(initial).length), unite: 'ko' },
      {
        libelle: 'script initial (gzip)',
        valeur: ko(gzipSync(contenus.get(initial)).length),
        unite: 'ko',
      },
      {
        libelle: 'morceau différé de l’écrivain et des polices',
        valeur: ko(tailleEcrivain),
        unite: 'ko',
      },
      {
        libelle: 'octets de l’écrivain présents dans le script initial',
        valeur:
          texteInitial.includes('Roboto-MediumItalic') || texteInitial.includes('jsPDF') ? 1 : 0,
        unite: '',
        objectif: { max: 0 },
      },
    ],
  };
  await writeFile(process.env.TOLVEX_BANC_SORTIE ?? '/dev/stdout', JSON.stringify(resultat));
} finally {
  await rm(sortie, { recursive: true, force: true });
}
