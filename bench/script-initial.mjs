// Taille du script initial de l'interface construite, et des morceaux chargés plus tard
// (écrivain PDF et polices) : l'écrivain ne doit pas grossir le premier script.
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { build } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const sortie = await mkdtemp(join(tmpdir(), 'tolvex-script-'));
try {
  await build({
    configFile: resolve(racine, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: sortie, emptyOutDir: true },
  });
  const html = await readFile(join(sortie, 'index.html'), 'utf8');
  const initial = /src="\.\/assets\/([^"]+\.js)"/.exec(html)?.[1];
  console.log('\nScript initial et morceaux différés (script-initial)');
  for (const f of (await readdir(join(sortie, 'assets'))).filter((n) => n.endsWith('.js')).sort()) {
    const chemin = join(sortie, 'assets', f);
    const octets = (await stat(chemin)).size;
    const gz = gzipSync(await readFile(chemin)).length;
    const genre = f === initial ? 'initial' : 'différé';
    console.log(
      `  ${genre} ${f} : ${(octets / 1000).toFixed(2)} ko (gzip ${(gz / 1000).toFixed(2)} ko)`,
    );
  }
} finally {
  await rm(sortie, { recursive: true, force: true });
}
