// Mesures du serveur Wi-Fi local face à des pairs hostiles (pas un test), en une exécution :
// latence de /api/wifi/info pour un client ordinaire sans attaque puis pendant 200 connexions
// lentes et un envoyeur de gros corps ; connexions réussies par seconde ; mémoire du processus
// au plafond de connexions.
// Usage : node bench/lan/charge_hostile.mjs CHEMIN/tolvex-lan-banc
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { portLibre } from './banc-hote.mjs';

const banc = process.argv[2];
const PIN = 'a'.repeat(64);
const REQUETES = 200;

const snapshot = JSON.stringify({
  comptes: [{ id: 'c', identifiant: 'banc', role: 'gestionnaire', actif: true, pin_hash_hex: PIN }],
  tables: { demandes_visa: [] },
});

// Une requête HTTP brute depuis l'adresse de boucle `source` ; rend sa durée en ms.
function requete(port, brut, source = '127.0.0.1') {
  return new Promise((resoudre, rejeter) => {
    const debut = performance.now();
    const s = connect({ port, host: '127.0.0.1', localAddress: source }, () => s.end(brut));
    let recu = '';
    s.on('data', (d) => {
      recu += d;
    });
    s.on('end', () =>
      resoudre({ ms: performance.now() - debut, statut: Number(recu.slice(9, 12)) }),
    );
    s.on('error', rejeter);
  });
}

async function latences(port) {
  const durees = [];
  for (let i = 0; i < REQUETES; i++) {
    durees.push((await requete(port, 'GET /api/wifi/info HTTP/1.1\r\n\r\n')).ms);
  }
  durees.sort((a, b) => a - b);
  const q = (p) => durees[Math.min(durees.length - 1, Math.floor(p * durees.length))].toFixed(2);
  return `médiane ${q(0.5)} ms, p99 ${q(0.99)} ms, max ${q(1)} ms`;
}

// Connexions qui égouttent un octet par seconde sans finir leur en-tête, rouvertes quand le
// serveur les ferme ; une adresse chacune.
function lentes(port, nombre, premiere) {
  const prises = new Set();
  let fin = false;
  const ouvrir = (i) => {
    if (fin) return;
    const s = connect({
      port,
      host: '127.0.0.1',
      localAddress: `127.0.${premiere + Math.floor(i / 250)}.${1 + (i % 250)}`,
    });
    prises.add(s);
    s.write('POST /api/wifi/login HTTP/1.1\r\nX: ');
    const t = setInterval(() => s.write('a'), 1000);
    const fermer = () => {
      clearInterval(t);
      prises.delete(s);
      setTimeout(() => ouvrir(i), 50);
    };
    s.on('close', fermer);
    s.on('error', () => {});
  };
  for (let i = 0; i < nombre; i++) ouvrir(i);
  return () => {
    fin = true;
    for (const s of prises) s.destroy();
  };
}

// Corps de 4 Mio envoyés d'un coup, en boucle.
function grosCorps(port) {
  let fin = false;
  const corps = `{"identifiant":"x","r":"${'z'.repeat(4 * 1024 * 1024 - 40)}"}`;
  const brut = `POST /api/wifi/login HTTP/1.1\r\nContent-Length: ${corps.length}\r\n\r\n${corps}`;
  (async () => {
    while (!fin) await requete(port, brut, '127.0.0.5').catch(() => {});
  })();
  return () => {
    fin = true;
  };
}

const memoire = (pid) =>
  readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1] / 1024;
const attendre = (ms) => new Promise((r) => setTimeout(r, ms));

const dossier = mkdtempSync(join(tmpdir(), 'tolvex-banc-hostile-'));
writeFileSync(join(dossier, 'snapshot.json'), snapshot);
const enfant = spawn(
  banc,
  ['--snapshot', join(dossier, 'snapshot.json'), '--port', String(await portLibre())],
  {
    env: { ...process.env, XDG_DATA_HOME: dossier },
    stdio: ['pipe', 'pipe', 'inherit'],
  },
);
const lignes = createInterface({ input: enfant.stdout })[Symbol.asyncIterator]();
try {
  const { port } = JSON.parse((await lignes.next()).value);
  console.log(`/api/wifi/info, ${REQUETES} requêtes l'une après l'autre`);
  console.log(`  sans attaque            : ${await latences(port)}`);
  const arreterLentes = lentes(port, 200, 1);
  const arreterCorps = grosCorps(port);
  await attendre(2000);
  console.log(`  200 lentes + gros corps : ${await latences(port)}`);
  arreterLentes();
  arreterCorps();
  await attendre(1500);

  const corpsLogin = JSON.stringify({ identifiant: 'banc', pin_hash_hex: PIN });
  const login = `POST /api/wifi/login HTTP/1.1\r\nContent-Length: ${corpsLogin.length}\r\n\r\n${corpsLogin}`;
  const debut = performance.now();
  let reussies = 0;
  await Promise.all(
    Array.from({ length: 8 }, async (_, f) => {
      for (let i = 0; i < 100; i++) {
        const { statut } = await requete(port, login, `127.0.9.${f + 1}`);
        if (statut === 200) reussies++;
      }
    }),
  );
  console.log(
    `Connexions (login) : ${(reussies / ((performance.now() - debut) / 1000)).toFixed(0)} réussies/s (${reussies}/800)`,
  );

  const repos = memoire(enfant.pid);
  const corpsDeclares = [];
  for (let i = 0; i < 256; i++) {
    const s = connect({
      port,
      host: '127.0.0.1',
      localAddress: `127.0.${20 + Math.floor(i / 250)}.${1 + (i % 250)}`,
    });
    s.on('error', () => {});
    s.write('POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n{"a":"');
    corpsDeclares.push(s);
  }
  await attendre(800);
  console.log(
    `Mémoire (VmRSS) : ${repos.toFixed(0)} Mio au repos, ${memoire(enfant.pid).toFixed(0)} Mio avec 256 connexions déclarant 4 Mio`,
  );
  for (const s of corpsDeclares) s.destroy();
} finally {
  enfant.stdin.end();
  await new Promise((r) => enfant.on('exit', r));
  rmSync(dossier, { recursive: true, force: true });
}
