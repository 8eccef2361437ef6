// Mesures du serveur Wi-Fi local (pas un test) : snapshot de 5 modules × 4000 enregistrements,
// charge wrk sur la boucle locale, durée de maj_snapshot_wifi par le banc sans fenêtre.
// Usage : node bench/lan/mesurer.mjs CHEMIN/tolvex-lan-banc (bench/lan/serveur.bench.sh le fait)
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  demarrerBanc,
  echangeBrut,
  enregistrement,
  MODULES,
  PIN,
  snapshotBanc,
} from './banc-hote.mjs';

const banc = process.argv[2];
const ici = dirname(fileURLToPath(import.meta.url));
const PAR_MODULE = 4000;
const DUREE = process.env.DUREE ?? '10s';
const CONNEXIONS = process.env.CONNEXIONS ?? '32';

function wrk(args, env = {}) {
  const sortie = execFileSync('wrk', args, { encoding: 'utf8', env: { ...process.env, ...env } });
  const nombre = (re) => sortie.match(re)?.[1];
  return {
    rps: Number(nombre(/Requests\/sec:\s+([\d.]+)/)),
    p99: nombre(/\s99%\s+([\d.]+\w+)/),
    debit: nombre(/Transfer\/sec:\s+([\d.]+\w+)/),
    erreurs: nombre(/Non-2xx or 3xx responses:\s+(\d+)/) ?? '0',
  };
}

const texte = snapshotBanc(PAR_MODULE);
const { etat, commande, enfant, arreter } = await demarrerBanc(banc, texte);

try {
  const base = `http://127.0.0.1:${etat.port}`;

  // maj_snapshot_wifi : aller-retour par le banc (lecture de la ligne, analyse, application).
  const durees = [];
  for (let i = 0; i < 5; i++) {
    const debut = performance.now();
    const r = await commande('maj_snapshot_wifi', { snapshotJson: texte });
    if (!r.ok) throw new Error(r.erreur);
    durees.push(performance.now() - debut);
  }
  durees.sort((a, b) => a - b);

  const login = await fetch(`${base}/api/wifi/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ identifiant: 'banc', pin_hash_hex: PIN }),
  }).then((r) => r.json());
  const jeton = login.token;
  const octetsSnapshot = (
    await fetch(`${base}/api/wifi/snapshot`, {
      headers: { Authorization: `Bearer ${jeton}` },
    }).then((r) => r.arrayBuffer())
  ).byteLength;
  const octetsIndex = (await fetch(`${base}/`).then((r) => r.arrayBuffer())).byteLength;

  // Snapshot négocié : compressé, puis conditionnel (inchangé → 304), puis après une écriture.
  const autorisation = { Authorization: `Bearer ${jeton}` };
  const brut = await echangeBrut(etat.port, '/api/wifi/snapshot', autorisation);
  const gz = await echangeBrut(etat.port, '/api/wifi/snapshot', {
    ...autorisation,
    'Accept-Encoding': 'gzip, deflate',
  });
  const etiquette = gz.entete('ETag');
  const conditionnel = {
    ...autorisation,
    'Accept-Encoding': 'gzip, deflate',
    'If-None-Match': etiquette,
  };
  const inchange = await echangeBrut(etat.port, '/api/wifi/snapshot', conditionnel);
  if (inchange.statut !== 304)
    throw new Error(`snapshot inchangé : ${inchange.statut} au lieu de 304`);

  const communs = ['-t2', `-c${CONNEXIONS}`, `-d${DUREE}`, '--latency'];
  const lectureGzip = wrk([
    ...communs,
    '-H',
    `Authorization: Bearer ${jeton}`,
    '-H',
    'Accept-Encoding: gzip, deflate',
    `${base}/api/wifi/snapshot`,
  ]);
  const lecture304 = wrk([
    ...communs,
    '-H',
    `Authorization: Bearer ${jeton}`,
    '-H',
    `If-None-Match: ${etiquette}`,
    `${base}/api/wifi/snapshot`,
  ]);
  const modifie = await fetch(`${base}/api/wifi/mutate`, {
    method: 'POST',
    headers: { ...autorisation, 'Content-Type': 'application/json' },
    body: JSON.stringify({
      type: 'upsert',
      table: MODULES[0],
      op_uuid: 'banc-snapshot-modifie-1',
      record: enregistrement(MODULES[0], 1),
    }),
  });
  if (!modifie.ok) throw new Error(`écriture refusée : ${modifie.status} ${await modifie.text()}`);
  const change = await echangeBrut(etat.port, '/api/wifi/snapshot', conditionnel);
  if (change.statut !== 200) throw new Error(`snapshot changé : ${change.statut} au lieu de 200`);

  const lecture = wrk([
    ...communs,
    '-H',
    `Authorization: Bearer ${jeton}`,
    `${base}/api/wifi/snapshot`,
  ]);
  const statique = wrk([...communs, `${base}/`]);
  // Le Propriétaire tire la file toutes les 2 secondes, comme son cycle de publication.
  const tirage = setInterval(
    () => enfant.stdin.write('{"commande":"tirer_mutations_wifi"}\n'),
    2000,
  );
  const ecriture = wrk([...communs, '-s', join(ici, 'ecriture.lua'), `${base}/api/wifi/mutate`], {
    JETON: jeton,
    TABLE: MODULES[0],
  });
  clearInterval(tirage);

  const mo = (n) => `${(n / 1024 / 1024).toFixed(1)} Mio`;
  console.log(
    `Snapshot : ${MODULES.length} modules × ${PAR_MODULE} enregistrements, ${mo(texte.length)}`,
  );
  console.log(`wrk : 2 fils, ${CONNEXIONS} connexions, ${DUREE} par mesure, boucle locale`);
  console.log(
    `maj_snapshot_wifi (banc, aller-retour) : médiane ${durees[2].toFixed(0)} ms, min ${durees[0].toFixed(0)} ms`,
  );
  console.log(
    `GET /api/wifi/snapshot : ${lecture.rps} req/s, p99 ${lecture.p99}, ${mo(octetsSnapshot)} par réponse, ${lecture.debit}/s, non-2xx ${lecture.erreurs}`,
  );
  console.log(
    `GET /api/wifi/snapshot gzip : ${lectureGzip.rps} req/s (${(lectureGzip.rps / lecture.rps).toFixed(2)}× le non compressé), p99 ${lectureGzip.p99}, ${lectureGzip.debit}/s`,
  );
  console.log(
    `GET /api/wifi/snapshot inchangé (304) : ${lecture304.rps} req/s, p99 ${lecture304.p99}`,
  );
  console.log(
    `Octets par rafraîchissement : brut ${brut.octets}, gzip ${gz.octets} (1/${(brut.octets / gz.octets).toFixed(1)}), ` +
      `inchangé ${inchange.octets} (304), changé ${change.octets} (1/${(brut.octets / change.octets).toFixed(1)})`,
  );
  console.log(
    `POST /api/wifi/mutate  : ${ecriture.rps} req/s, p99 ${ecriture.p99}, non-2xx ${ecriture.erreurs}`,
  );
  console.log(
    `GET / (index.html)     : ${statique.rps} req/s, p99 ${statique.p99}, ${octetsIndex} octets, non-2xx ${statique.erreurs}`,
  );
  // Résultat pour le lanceur commun (bench/run.mjs), au format ResultatBanc de bench/banc.ts.
  if (process.env.TOLVEX_BANC_SORTIE) {
    const mesure = (libelle, valeur, unite, plus = {}) => ({
      libelle,
      valeur: Number(valeur),
      unite,
      ...plus,
    });
    writeFileSync(
      process.env.TOLVEX_BANC_SORTIE,
      JSON.stringify({
        titre: `Serveur Wi-Fi local, snapshot de ${MODULES.length} × ${PAR_MODULE} enregistrements`,
        mesures: [
          mesure('maj_snapshot_wifi (aller-retour), médiane', durees[2], 'ms'),
          mesure('GET /api/wifi/snapshot', lecture.rps, 'req/s'),
          mesure('GET /api/wifi/snapshot, octets par réponse', octetsSnapshot, 'octets'),
          mesure('GET /api/wifi/snapshot gzip', lectureGzip.rps, 'req/s', {
            reference: { libelle: 'non compressé', valeur: lecture.rps },
            objectif: { rapportMin: 1 },
          }),
          mesure('GET /api/wifi/snapshot inchangé (304)', lecture304.rps, 'req/s'),
          mesure('Rafraîchissement sans changement (304), octets', inchange.octets, 'octets', {
            objectif: { max: 1024 },
          }),
          mesure('Rafraîchissement après une écriture (gzip), octets', change.octets, 'octets', {
            reference: { libelle: 'JSON brut', valeur: brut.octets },
            objectif: { rapportMax: 0.2 },
          }),
          mesure('POST /api/wifi/mutate', ecriture.rps, 'req/s'),
          mesure('GET / (index.html)', statique.rps, 'req/s'),
        ],
      }),
    );
  }
} finally {
  await arreter();
}
