// Deux téléphones pendant une minute contre le principal chargé : la page du principal (dist/,
// Chromium) reliée par son pont au vrai serveur Wi-Fi (banc sans fenêtre, boucle locale), un
// magasin de 20 000 demandes ; chaque téléphone écrit toutes les 2 s (en quinconce) et relève le
// snapshot de l'autre. Mesures : tâches longues de la page du principal (API Long Tasks) et délai
// entre la réponse à l'écriture de A et le premier snapshot servi à B qui la contient. Les
// téléphones sont des clients HTTP (chacun sa propre adresse locale) qui relèvent toutes les
// 200 ms : le délai mesuré est celui du système, l'application d'un téléphone y ajoute sa
// période de relève. Pas un test : des mesures.
// Usage : npm run build, scripts/build (pour build/tolvex-lan-banc), puis
//         npm run bench -- deux-telephones
import { randomBytes, randomUUID } from 'node:crypto';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { resolve } from 'node:path';
import { promisify } from 'node:util';
import { gunzip } from 'node:zlib';
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { demarrerBanc, portLibre, snapshotVide } from './banc-hote.mjs';

const racine = resolve(import.meta.dirname, '../..');
const banc = resolve(racine, 'build/tolvex-lan-banc');
const VOLUME = Number(process.env.TOLVEX_BANC_VOLUME ?? 20000);
const DUREE_MS = 60_000;
const PERIODE_ECRITURE_MS = 2000;
const RELEVE_MS = 200;
const ATTENTE_FIN_MS = 15_000;
const TABLE = 'demandes_visa';
const NOM_BASE = 'tolvex_com_tolvex_orsenne';
const PROPRIETAIRE = { identifiant: 'banc.principal', pin: '482913' };

for (const [chemin, quoi] of [
  [banc, 'scripts/build'],
  [resolve(racine, 'dist/index.html'), 'npm run build'],
])
  if (!existsSync(chemin)) throw new Error(`${chemin} absent : lancer ${quoi}`);

const mediane = (v) => {
  const t = [...v].sort((a, b) => a - b);
  return t.length % 2 ? t[(t.length - 1) / 2] : (t[t.length / 2 - 1] + t[t.length / 2]) / 2;
};
const attendre = (ms) => new Promise((r) => setTimeout(r, ms));

// Décompression hors de la boucle d'événements : le pont du principal passe par ce même processus.
const decompresser = promisify(gunzip);

/** Requête d'un téléphone depuis son adresse : statut, étiquette et corps décompressé (octets). */
function appel(port, methode, chemin, { source, jeton, corps, etiquette } = {}) {
  const texte = corps === undefined ? undefined : JSON.stringify(corps);
  return new Promise((resoudre, rejeter) => {
    const requete = request(
      {
        host: '127.0.0.1',
        port,
        path: chemin,
        method: methode,
        localAddress: source,
        headers: {
          Accept: 'application/json',
          'Accept-Encoding': 'gzip',
          ...(texte === undefined
            ? {}
            : { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(texte) }),
          ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}),
          ...(etiquette ? { 'If-None-Match': etiquette } : {}),
        },
      },
      (reponse) => {
        const morceaux = [];
        reponse.on('data', (m) => morceaux.push(m));
        reponse.on('error', rejeter);
        reponse.on('end', async () => {
          const brut = Buffer.concat(morceaux);
          const gzip = reponse.headers['content-encoding'] === 'gzip';
          resoudre({
            statut: reponse.statusCode,
            etiquette: reponse.headers.etag,
            corps: gzip ? await decompresser(brut) : brut,
          });
        });
      },
    );
    requete.on('error', rejeter);
    requete.end(texte);
  });
}

// Comptes des téléphones : le serveur compare des empreintes, ici des textes tirés au hasard.
const telephones = ['a', 'b'].map((nom, i) => ({
  nom,
  source: `127.0.0.${i + 2}`,
  compte: {
    id: randomUUID(),
    identifiant: `telephone.${nom}`,
    nom_affiche: `telephone.${nom}`,
    nom_complet: `Téléphone ${nom.toUpperCase()}`,
    role: 'operateur',
    sel_hex: randomBytes(16).toString('hex'),
    pin_hash_hex: randomBytes(32).toString('hex'),
    mot_de_passe_hash_hex: randomBytes(32).toString('hex'),
    actif: true,
    premier_acces: false,
    telephone_whatsapp: '',
    cree_le: new Date().toISOString(),
  },
}));

const serveurWifi = await demarrerBanc(banc, snapshotVide());
const portApercu = await portLibre();
const apercu = await preview({
  root: racine,
  configFile: resolve(racine, 'vite.config.ts'),
  logLevel: 'warn',
  preview: { host: '127.0.0.1', port: portApercu, strictPort: true },
});
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});

try {
  const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
  // Commandes du pont passées par la page, par nom, et leurs refus (une publication complète
  // pendant la minute dit qu'un changement a été refusé ou n'a pas pu partir).
  const commandes = new Map();
  const refusPont = [];
  await contexte.exposeFunction('__tolvexBanc', async (nom, args) => {
    commandes.set(nom, (commandes.get(nom) ?? 0) + 1);
    const r = await serveurWifi.commande(nom, args);
    // Le repère des données est une commande de la fenêtre, que le banc du serveur n'a pas.
    if (!r.ok && nom !== 'ecrire_repere_donnees') refusPont.push(`${nom} : ${r.erreur}`);
    return r;
  });
  await contexte.addInitScript(() => {
    window.__TOLVEX__ = {
      invoke: async (nom, args) => {
        const r = await window.__tolvexBanc(nom, args ?? {});
        if (r.ok) return r.valeur;
        throw new Error(r.erreur);
      },
    };
    // Tâches longues du principal, relevées par la page elle-même.
    window.__tachesLongues = [];
    new PerformanceObserver((liste) => {
      for (const e of liste.getEntries()) window.__tachesLongues.push(e.duration);
    }).observe({ type: 'longtask' });
  });
  const page = await contexte.newPage();
  page.on('pageerror', (e) => console.error(`[principal] ${e.message}`));
  await page.goto(`http://127.0.0.1:${portApercu}/`);

  // Poste neuf : le Propriétaire se crée comme à la première ouverture.
  await page.getByLabel('Identifiant du Propriétaire *').fill(PROPRIETAIRE.identifiant);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(PROPRIETAIRE.pin);
  await page.getByRole('button', { name: 'Configurer ma structure' }).click();
  await page.getByLabel('Nom de votre structure').fill('Agence de mesure');
  await page.getByLabel('Nom complet du signataire').fill('Signataire Banc');
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page
    .getByRole('heading', { name: 'Tableau de bord — Agence de mesure' })
    .waitFor({ timeout: 60_000 });

  // Magasin chargé et comptes des téléphones, écrits directement dans la base de la page.
  await page.evaluate(
    ([nom, table, volume, comptes]) =>
      new Promise((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nom);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const tx = ouverture.result.transaction([table, 'comptes'], 'readwrite');
          const instant = new Date().toISOString();
          for (let i = 0; i < volume; i++)
            tx.objectStore(table).put({
              id: `banc-${String(i).padStart(6, '0')}`,
              op_uuid: crypto.randomUUID(),
              code_dossier: `DOS-${i}`,
              destination_consulat: 'France / Espace Schengen — TLScontact Brazzaville',
              type_visa: 'Schengen Court Séjour (C)',
              numero_formulaire: `FRA1BRA${i}`,
              date_depart: '18/02/2027',
              duree_jours: 21,
              montant_attendu: 85000,
              montant_verse: i % 85000,
              reste_a_payer: 85000 - (i % 85000),
              statut: 'Constitution dossier',
              observations: 'Vérifier la concordance des dates entre vol, hôtel et assurance.',
              version_enregistrement: 1,
              cree_le: instant,
              modifie_le: instant,
              est_exemple: false,
              est_formation: false,
            });
          for (const c of comptes) tx.objectStore('comptes').put(c);
          tx.oncomplete = () => {
            ouverture.result.close();
            resoudre();
          };
          tx.onerror = () => rejeter(tx.error);
        };
      }),
    [NOM_BASE, TABLE, VOLUME, telephones.map((t) => t.compte)],
  );
  // Rechargée, la page reprend le serveur du banc et lui publie son magasin.
  await page.reload();
  await page
    .getByRole('navigation', { name: 'Navigation latérale' })
    .getByRole('button', { name: 'Équipe', exact: true })
    .click();
  await page.getByText(/^Actif · http:\/\//).waitFor({ timeout: 60_000 });

  const port = serveurWifi.etat.port;
  for (const t of telephones) {
    for (let essai = 0; ; essai++) {
      const sel = await appel(port, 'GET', `/api/wifi/salt?identifiant=${t.compte.identifiant}`);
      if (sel.statut === 200) break;
      if (essai > 300) throw new Error(`compte ${t.compte.identifiant} jamais publié`);
      await attendre(200);
    }
    const ouverture = await appel(port, 'POST', '/api/wifi/login', {
      source: t.source,
      corps: {
        identifiant: t.compte.identifiant,
        pin_hash_hex: t.compte.pin_hash_hex,
        mot_de_passe_hash_hex: t.compte.mot_de_passe_hash_hex,
        device_label: `Téléphone ${t.nom}`,
      },
    });
    if (ouverture.statut !== 200) throw new Error(`connexion refusée : ${ouverture.corps}`);
    t.jeton = JSON.parse(ouverture.corps.toString('utf8')).token;
  }

  // La minute commence une fois le magasin du principal servi (sa publication complète passée).
  const derniere = `"banc-${String(VOLUME - 1).padStart(6, '0')}"`;
  for (let essai = 0; ; essai++) {
    const r = await appel(port, 'GET', '/api/wifi/snapshot', {
      source: telephones[0].source,
      jeton: telephones[0].jeton,
    });
    if (r.statut === 200 && r.corps.includes(derniere)) break;
    if (essai > 600) throw new Error('magasin du principal jamais servi');
    await attendre(500);
  }

  // Écritures de chaque téléphone en attente d'être vues par l'autre : id → instant de réponse.
  const attendues = new Map(telephones.map((t) => [t.nom, new Map()]));
  const delais = [];
  let ecrites = 0;
  let refusees = 0;
  let fin = false;

  const relever = async (t, autre) => {
    let etiquette;
    while (!fin || attendues.get(autre.nom).size > 0) {
      const r = await appel(port, 'GET', '/api/wifi/snapshot', {
        source: t.source,
        jeton: t.jeton,
        etiquette,
      });
      const recu = performance.now();
      if (r.statut === 200) {
        etiquette = r.etiquette;
        for (const [id, instant] of attendues.get(autre.nom))
          if (r.corps.includes(`"${id}"`)) {
            delais.push(recu - instant);
            attendues.get(autre.nom).delete(id);
          }
      }
      await attendre(RELEVE_MS);
    }
  };

  const ecrire = async (t) => {
    const id = randomUUID();
    const op = randomUUID();
    const r = await appel(port, 'POST', '/api/wifi/mutate', {
      source: t.source,
      jeton: t.jeton,
      corps: {
        op_uuid: op,
        type: 'upsert',
        table: TABLE,
        record: { id, op_uuid: op, code_dossier: `${t.nom}-${ecrites}`, est_formation: false },
        cree_le: new Date().toISOString(),
        force: false,
      },
    });
    if (r.statut === 200) {
      attendues.get(t.nom).set(id, performance.now());
      ecrites += 1;
    } else refusees += 1;
  };

  await page.evaluate(() => {
    window.__tachesLongues = [];
  });
  commandes.clear();
  refusPont.length = 0;
  // Avec TOLVEX_BANC_PROFIL=<dossier>, le profil processeur du principal pendant la minute.
  const profileur = process.env.TOLVEX_BANC_PROFIL ? await contexte.newCDPSession(page) : undefined;
  if (profileur) {
    await profileur.send('Profiler.enable');
    await profileur.send('Profiler.start');
  }
  const releves = [relever(telephones[1], telephones[0]), relever(telephones[0], telephones[1])];
  const debut = performance.now();
  // Un téléphone toutes les PERIODE_ECRITURE_MS / 2 : chacun écrit toutes les PERIODE_ECRITURE_MS.
  for (let n = 0; performance.now() - debut < DUREE_MS; n++) {
    await ecrire(telephones[n % 2]);
    const prochaine = debut + ((n + 1) * PERIODE_ECRITURE_MS) / 2;
    await attendre(Math.max(0, prochaine - performance.now()));
  }
  const taches = await page.evaluate(() => window.__tachesLongues);
  if (profileur) {
    const { profile } = await profileur.send('Profiler.stop');
    mkdirSync(process.env.TOLVEX_BANC_PROFIL, { recursive: true });
    const fichier = resolve(process.env.TOLVEX_BANC_PROFIL, 'lan-deux-telephones.cpuprofile');
    writeFileSync(fichier, JSON.stringify(profile));
    console.log(`profil processeur : ${fichier}`);
  }
  fin = true;
  await Promise.race([Promise.all(releves), attendre(ATTENTE_FIN_MS)]);
  const perdues = [...attendues.values()].reduce((n, m) => n + m.size, 0);
  for (const m of attendues.values()) m.clear();
  await Promise.all(releves);
  await contexte.close();

  const titre = `Deux téléphones pendant ${DUREE_MS / 1000} s, principal à ${VOLUME} fiches`;
  const longues = taches.filter((d) => d > 50);
  console.log(titre);
  console.log(
    `  écritures acceptées : ${ecrites}, refusées : ${refusees}, jamais vues : ${perdues}`,
  );
  console.log(`  commandes du pont : ${JSON.stringify(Object.fromEntries(commandes))}`);
  for (const r of refusPont) console.log(`  refus du pont : ${r}`);
  console.log(`  délais (ms) : ${delais.map((d) => d.toFixed(0)).join(' ')}`);
  console.log(`  tâches longues (ms) : ${taches.map((d) => d.toFixed(0)).join(' ')}`);
  if (process.env.TOLVEX_BANC_SORTIE)
    writeFileSync(
      process.env.TOLVEX_BANC_SORTIE,
      JSON.stringify({
        titre,
        ...(refusees + perdues > 0
          ? { erreur: `${refusees} écriture(s) refusée(s), ${perdues} jamais vue(s) par l'autre` }
          : {}),
        mesures: [
          {
            libelle: `écriture de A visible dans le snapshot de B, médiane de ${delais.length}`,
            valeur: mediane(delais),
            unite: 'ms',
            objectif: { max: 2500 },
          },
          {
            libelle: 'écriture de A visible chez B, la plus lente',
            valeur: Math.max(...delais),
            unite: 'ms',
          },
          {
            libelle: 'tâches longues du principal au-delà de 50 ms',
            valeur: longues.length,
            unite: 'tâches',
            objectif: { max: 0 },
          },
          {
            libelle: 'tâche longue du principal la plus longue',
            valeur: Math.max(0, ...taches),
            unite: 'ms',
            objectif: { max: 50 },
          },
        ],
      }),
    );
} finally {
  await navigateur.close();
  await new Promise((r) => apercu.httpServer.close(r));
  await serveurWifi.arreter();
}
