// Mesures du serveur Wi-Fi local face à des pairs hostiles (pas un test), en une exécution :
// latence de /api/wifi/info pour un client ordinaire sans attaque puis pendant 200 connexions
// lentes et un envoyeur de gros corps ; connexions réussies par seconde ; mémoire du processus
// au plafond de connexions ; écriture d'un collaborateur pendant que huit connexions d'une
// même adresse annoncent 4 Mio ; taille du fichier d'état et attente des autres pendant des
// écritures non tirées (petites, puis de 2 Mio) ; enfin les durées que les essais du serveur
// ne vérifient plus (host/tests/lan_runtime_wifi_test.cpp n'attend que des conditions) : un GET
// annonçant un corps jamais envoyé, l'arrêt pendant qu'une connexion égoutte.
// Usage : node bench/lan/charge_hostile.mjs CHEMIN/tolvex-lan-banc
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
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

// Une requête HTTP brute depuis l'adresse de boucle `source` ; rend sa durée en ms, son statut
// et son corps.
function requete(port, brut, source = '127.0.0.1') {
  return new Promise((resoudre, rejeter) => {
    const debut = performance.now();
    const s = connect({ port, host: '127.0.0.1', localAddress: source }, () => s.end(brut));
    let recu = '';
    s.on('data', (d) => {
      recu += d;
    });
    s.on('end', () =>
      resoudre({
        ms: performance.now() - debut,
        statut: Number(recu.slice(9, 12)),
        corps: recu.slice(recu.indexOf('\r\n\r\n') + 4),
      }),
    );
    s.on('error', rejeter);
  });
}

const ecriture = (jeton, op, octets) => {
  const corps = JSON.stringify({
    type: 'upsert',
    table: 'demandes_visa',
    op_uuid: op,
    record: { id: op, observations: 'n'.repeat(octets) },
  });
  return `POST /api/wifi/mutate HTTP/1.1\r\nHost: banc\r\nContent-Type: application/json\r\nAuthorization: Bearer ${jeton}\r\nContent-Length: ${Buffer.byteLength(corps)}\r\n\r\n${corps}`;
};

// `n` écritures de `octets` l'une après l'autre, /api/wifi/info lu en boucle d'une autre adresse.
async function ecrituresEtLectures(port, jeton, n, octets, fichier) {
  let fini = false;
  const infos = [];
  const lecteur = (async () => {
    while (!fini)
      infos.push(
        (await requete(port, 'GET /api/wifi/info HTTP/1.1\r\nHost: banc\r\n\r\n', '127.0.11.2')).ms,
      );
  })();
  const durees = [];
  for (let i = 0; i < n; i++) {
    const r = await requete(port, ecriture(jeton, `${octets}-${i}`, octets), '127.0.11.1');
    if (r.statut !== 200) throw new Error(`écriture refusée : ${r.statut} ${r.corps}`);
    durees.push(r.ms);
  }
  fini = true;
  await lecteur;
  durees.sort((a, b) => a - b);
  infos.sort((a, b) => a - b);
  const taille = (statSync(fichier).size / 1e6).toFixed(2);
  return `fichier ${taille} Mo, écriture médiane ${durees[durees.length >> 1].toFixed(1)} ms (max ${durees.at(-1).toFixed(1)}), /info max ${infos.at(-1).toFixed(1)} ms`;
}

async function latences(port) {
  const durees = [];
  for (let i = 0; i < REQUETES; i++) {
    durees.push((await requete(port, 'GET /api/wifi/info HTTP/1.1\r\nHost: banc\r\n\r\n')).ms);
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
    s.write('POST /api/wifi/login HTTP/1.1\r\nHost: banc\r\nX: ');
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
  const brut = `POST /api/wifi/login HTTP/1.1\r\nHost: banc\r\nContent-Type: application/json\r\nContent-Length: ${corps.length}\r\n\r\n${corps}`;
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
  console.log(`  200 lentes + gros corps : ${await latences(port)} (visé : max < 2000 ms)`);
  arreterLentes();
  arreterCorps();
  await attendre(1500);

  const corpsLogin = JSON.stringify({ identifiant: 'banc', pin_hash_hex: PIN });
  const login = `POST /api/wifi/login HTTP/1.1\r\nHost: banc\r\nContent-Type: application/json\r\nContent-Length: ${corpsLogin.length}\r\n\r\n${corpsLogin}`;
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

  const jeton = JSON.parse((await requete(port, login, '127.0.10.1')).corps).token;
  // Huit connexions d'une adresse annoncent 4 Mio sans rien envoyer ; un collaborateur d'une
  // autre adresse écrit 10 Kio pendant ce temps.
  const annonces = [];
  for (let i = 0; i < 8; i++) {
    const s = connect({ port, host: '127.0.0.1', localAddress: '127.0.12.1' });
    s.on('error', () => {});
    s.write(
      'POST /api/wifi/mutate HTTP/1.1\r\nHost: banc\r\nContent-Type: application/json\r\nContent-Length: 4194304\r\n\r\n',
    );
    annonces.push(s);
  }
  await attendre(300);
  const pendant = await requete(port, ecriture(jeton, 'pendant-annonces', 10 * 1024), '127.0.12.2');
  console.log(`Écriture de 10 Kio pendant 8 × 4 Mio annoncés d'une adresse : ${pendant.statut}`);
  for (const s of annonces) s.destroy();

  const fichier = join(dossier, 'TOLVEX', 'com.tolvex.app', 'wifi_state.json');
  console.log(
    `100 écritures de 2 Kio non tirées : ${await ecrituresEtLectures(port, jeton, 100, 2048, fichier)}`,
  );
  console.log(
    `12 écritures de 2 Mio non tirées  : ${await ecrituresEtLectures(port, jeton, 12, 2 * 1024 * 1024, fichier)}`,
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
    s.write(
      'POST /api/wifi/mutate HTTP/1.1\r\nHost: banc\r\nContent-Type: application/json\r\nContent-Length: 4194304\r\n\r\n{"a":"',
    );
    corpsDeclares.push(s);
  }
  await attendre(800);
  console.log(
    `Mémoire (VmRSS) : ${repos.toFixed(0)} Mio au repos, ${memoire(enfant.pid).toFixed(0)} Mio avec 256 connexions déclarant 4 Mio`,
  );
  for (const s of corpsDeclares) s.destroy();
  await attendre(500);

  // Un GET qui annonce 4 Mio de corps jamais envoyé est servi sans attendre le corps.
  const get = [];
  for (let i = 0; i < 20; i++) {
    const r = await requete(
      port,
      'GET / HTTP/1.1\r\nHost: banc\r\nContent-Length: 4194304\r\n\r\n',
      '127.0.13.1',
    );
    get.push(r.ms);
  }
  get.sort((a, b) => a - b);
  console.log(
    `GET annonçant 4 Mio jamais envoyés : médiane ${get[get.length >> 1].toFixed(1)} ms, max ${get.at(-1).toFixed(1)} ms (visé : < 900 ms)`,
  );

  // En dernier : l'arrêt pendant qu'une connexion égoutte son en-tête, un octet toutes les
  // 100 ms ; durée de la commande, et de la connexion lente jusqu'à sa fermeture.
  const lente = connect({ port, host: '127.0.0.1', localAddress: '127.0.14.1' });
  lente.on('error', () => {});
  lente.write('POST /api/wifi/login HTTP/1.1\r\nHost: banc\r\nX: ');
  const goutte = setInterval(() => lente.write('a'), 100);
  const fermee = new Promise((r) => lente.on('close', () => r(performance.now())));
  await attendre(300);
  const debutArret = performance.now();
  enfant.stdin.write(`${JSON.stringify({ commande: 'arreter_serveur_wifi', args: {} })}\n`);
  await lignes.next();
  const arret = performance.now() - debutArret;
  const fin = await Promise.race([fermee, attendre(10_000).then(() => Number.NaN)]);
  clearInterval(goutte);
  lente.destroy();
  console.log(
    `Arrêt pendant une connexion lente : commande ${arret.toFixed(1)} ms (visé : < 1000 ms), connexion fermée après ${(fin - debutArret).toFixed(1)} ms (visé : < 1500 ms)`,
  );
} finally {
  enfant.stdin.end();
  await new Promise((r) => enfant.on('exit', r));
  rmSync(dossier, { recursive: true, force: true });
}
