// Publication du Propriétaire vers l'hôte à 100 000 enregistrements (5 modules × 20 000), par le
// banc sans fenêtre : application d'un changement d'une fiche (maj_delta_wifi) contre la
// publication complète (maj_snapshot_wifi), et le GET compressé qui suit chacune : après un
// changement d'une fiche seule sa table est resérialisée et recompressée, après une publication
// complète toutes le sont. Pas un test : des mesures.
// Usage : npm run bench -- publication-hote (le banc doit être construit : scripts/build)
import { existsSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import {
  demarrerBanc,
  echangeBrut,
  enregistrement,
  MODULES,
  PIN,
  snapshotBanc,
} from './banc-hote.mjs';

const banc = resolve(import.meta.dirname, '../../build/tolvex-lan-banc');
const PAR_MODULE = 20000;
const REPRISES_DELTA = 21;
const REPRISES_GET = 5;

const mediane = (v) => {
  const t = [...v].sort((a, b) => a - b);
  return t.length % 2 ? t[(t.length - 1) / 2] : (t[t.length / 2 - 1] + t[t.length / 2]) / 2;
};

if (!existsSync(banc)) throw new Error(`${banc} absent : lancer scripts/build`);
const texte = snapshotBanc(PAR_MODULE);
const { etat, commande, arreter } = await demarrerBanc(
  banc,
  JSON.stringify({ ...JSON.parse(texte), publication: 1 }),
);
try {
  const base = `http://127.0.0.1:${etat.port}`;
  const login = await fetch(`${base}/api/wifi/login`, {
    method: 'POST',
    body: JSON.stringify({ identifiant: 'banc', pin_hash_hex: PIN }),
  }).then((r) => r.json());
  const entetes = { Authorization: `Bearer ${login.token}`, 'Accept-Encoding': 'gzip' };
  const lire = async () => {
    const r = await echangeBrut(etat.port, '/api/wifi/snapshot', entetes);
    if (r.statut !== 200) throw new Error(`GET /api/wifi/snapshot : ${r.statut}`);
    return r.ms;
  };
  await lire();

  let publication = 1;
  let n = 0;
  // Une fiche existante modifiée, à chaque fois une autre, dans la première table.
  const delta = () => {
    n += 1;
    const fiche = { ...enregistrement(MODULES[0], n), statut: `Modifié ${n}` };
    return {
      publication_base: publication,
      publication: publication + 1,
      tables: { [MODULES[0]]: { poser: [fiche], nombre: PAR_MODULE } },
    };
  };
  const appliquer = async (nom, args) => {
    const debut = performance.now();
    const r = await commande(nom, args);
    const ms = performance.now() - debut;
    if (!r.ok) throw new Error(`${nom} : ${r.erreur}`);
    publication += 1;
    return ms;
  };

  const durees = {
    delta: [],
    trivial: [],
    complet: [],
    getDelta: [],
    getComplet: [],
    getCache: [],
  };
  for (let i = 0; i < REPRISES_DELTA; i++) {
    durees.delta.push(await appliquer('maj_delta_wifi', { deltaJson: JSON.stringify(delta()) }));
    const debut = performance.now();
    await commande('etat_serveur_wifi');
    durees.trivial.push(performance.now() - debut);
  }
  // En alternance : publication complète puis GET, changement d'une fiche puis GET.
  for (let i = 0; i < REPRISES_GET; i++) {
    durees.complet.push(
      await appliquer('maj_snapshot_wifi', {
        snapshotJson: texte.replace(/^\{/, `{"publication":${publication + 1},`),
      }),
    );
    durees.getComplet.push(await lire());
    durees.getCache.push(await lire());
    await appliquer('maj_delta_wifi', { deltaJson: JSON.stringify(delta()) });
    durees.getDelta.push(await lire());
  }

  const m = Object.fromEntries(Object.entries(durees).map(([k, v]) => [k, mediane(v)]));
  const titre = `Publication vers l'hôte, ${MODULES.length} × ${PAR_MODULE} enregistrements`;
  console.log(titre);
  for (const [k, v] of Object.entries(m)) console.log(`  ${k} : ${v.toFixed(2)} ms`);
  if (process.env.TOLVEX_BANC_SORTIE) {
    writeFileSync(
      process.env.TOLVEX_BANC_SORTIE,
      JSON.stringify({
        titre,
        mesures: [
          {
            libelle: `maj_delta_wifi d'une fiche (aller-retour par le banc), médiane de ${REPRISES_DELTA}`,
            valeur: m.delta,
            unite: 'ms',
            reference: { libelle: 'etat_serveur_wifi (aller-retour nu)', valeur: m.trivial },
            objectif: { max: 1 },
          },
          {
            libelle: `maj_snapshot_wifi complet (aller-retour), médiane de ${REPRISES_GET}`,
            valeur: m.complet,
            unite: 'ms',
          },
          {
            libelle: `GET gzip après le changement d'une fiche, médiane de ${REPRISES_GET}`,
            valeur: m.getDelta,
            unite: 'ms',
            reference: { libelle: 'GET gzip tout recompressé', valeur: m.getComplet },
            objectif: { rapportMax: 1.5 },
          },
          {
            libelle: 'GET gzip du même snapshot, déjà compressé',
            valeur: m.getCache,
            unite: 'ms',
          },
        ],
      }),
    );
  }
} finally {
  await arreter();
}
