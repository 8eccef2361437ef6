// Charge : 20 collaborateurs simulés (clients Node parlant l'API du serveur local) envoient
// chacun 200 écritures pendant que la page du principal tourne son cycle. À la fin, le magasin du
// principal tient chaque écriture acceptée exactement une fois : ni perte, ni doublon.
import { expect, test } from '@playwright/test';
import { randomUUID } from 'node:crypto';
import { request } from 'node:http';
import { ajouterDansStore, lireStore } from './base-page';
import type { BancLan } from './banc-lan';
import { noterMesure } from './parcours-acces';
import { bancVide, compteAuHasard, ouvrirPrincipalBranche } from './pont-banc';

const CLIENTS = 20;
const ECRITURES = 200;
test.setTimeout(420_000);

let banc: BancLan;
test.beforeAll(async () => {
  banc = await bancVide();
});
test.afterAll(async () => {
  await banc?.arreter();
});

interface Compte {
  identifiant: string;
  pin: string;
  mdp: string;
}

function compte(i: number): Record<string, unknown> & Compte {
  return { ...compteAuHasard(`charge.${i}`, `Agent ${i}`), pin: '', mdp: '' };
}

// Chaque collaborateur parle depuis sa propre adresse locale (127.0.0.x), comme un appareil du
// Wi-Fi : le serveur plafonne les connexions par adresse.
function appel(
  adresse: string,
  chemin: string,
  corps: unknown,
  source: string,
  jeton?: string,
): Promise<{ statut: number; corps: Record<string, unknown> } | null> {
  const texte = JSON.stringify(corps);
  return new Promise((resoudre) => {
    const requete = request(
      new URL(chemin, adresse),
      {
        method: 'POST',
        localAddress: source,
        headers: {
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(texte),
          Accept: 'application/json',
          ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}),
        },
      },
      (reponse) => {
        const morceaux: Buffer[] = [];
        reponse.on('data', (m: Buffer) => morceaux.push(m));
        reponse.on('error', () => resoudre(null));
        reponse.on('end', () => {
          try {
            const lu = JSON.parse(Buffer.concat(morceaux).toString('utf8'));
            resoudre({ statut: reponse.statusCode ?? 0, corps: lu as Record<string, unknown> });
          } catch {
            resoudre(null);
          }
        });
      },
    );
    requete.on('error', () => resoudre(null));
    requete.end(texte);
  });
}

test('20 collaborateurs × 200 écritures : chacune exactement une fois chez le principal', async ({
  browser,
}) => {
  const { contexte, principal } = await ouvrirPrincipalBranche(browser, banc);
  const comptes = Array.from({ length: CLIENTS }, (_, i) => compte(i + 1));
  for (const c of comptes) {
    const { pin: _p, mdp: _m, ...enregistrement } = c;
    await ajouterDansStore(principal, 'comptes', enregistrement);
  }
  // Rechargée, la page reprend le serveur du banc déjà en marche ; son premier cycle publie un
  // snapshot qui porte les comptes écrits directement dans son magasin.
  await principal.reload();
  await principal
    .getByRole('navigation', { name: 'Navigation latérale' })
    .getByRole('button', { name: 'Équipe', exact: true })
    .click();
  await expect(principal.getByText(/^Actif · http:\/\//)).toBeVisible();

  const adresse = `http://127.0.0.1:${banc.etat.port}`;
  // Les comptes ne sont connus du serveur qu'après la première publication (un cycle) : on
  // attend qu'il donne le sel du dernier, sans connexion ratée (elles sont comptées).
  await expect
    .poll(
      async () =>
        (await fetch(`${adresse}/api/wifi/salt?identifiant=charge.${CLIENTS}`).catch(() => null))
          ?.status,
      { timeout: 30_000 },
    )
    .toBe(200);
  const acceptees: string[] = [];
  const refus: string[] = [];
  const debut = Date.now();
  await Promise.all(
    comptes.map(async (c, i) => {
      const source = `127.0.0.${i + 2}`;
      const connexion = {
        identifiant: c.identifiant,
        pin_hash_hex: c.pin_hash_hex,
        mot_de_passe_hash_hex: c.mot_de_passe_hash_hex,
        device_label: 'Navigateur collaborateur',
      };
      const ouverture = await appel(adresse, '/api/wifi/login', connexion, source);
      expect(ouverture?.statut, JSON.stringify(ouverture?.corps)).toBe(200);
      const jeton = String(ouverture!.corps.token);
      for (let n = 0; n < ECRITURES; n += 1) {
        const op = randomUUID();
        const mutation = {
          op_uuid: op,
          type: 'upsert',
          table: 'demandes_visa',
          record: {
            id: randomUUID(),
            op_uuid: op,
            code_dossier: `${c.identifiant}-${n}`,
            version_enregistrement: 1,
            est_formation: false,
          },
          cree_le: new Date().toISOString(),
          force: false,
        };
        // Une panne réseau se rejoue avec le même op_uuid, comme la file hors ligne.
        let r = await appel(adresse, '/api/wifi/mutate', mutation, source, jeton);
        for (let essai = 0; r === null && essai < 5; essai += 1)
          r = await appel(adresse, '/api/wifi/mutate', mutation, source, jeton);
        if (r?.statut === 200 && r.corps.ok === true) acceptees.push(op);
        else refus.push(`${r?.statut} ${JSON.stringify(r?.corps)}`);
      }
    }),
  );
  noterMesure(
    `charge : ${acceptees.length} écritures acceptées en ${Date.now() - debut} ms (${refus.length} refusées)`,
  );
  expect(refus).toEqual([]);
  expect(acceptees).toHaveLength(CLIENTS * ECRITURES);

  let fiches: { op_uuid: string; code_dossier: string }[] = [];
  await expect
    .poll(
      async () => {
        fiches = await lireStore(principal, 'demandes_visa');
        return fiches.length;
      },
      { timeout: 120_000, intervals: [500] },
    )
    .toBe(acceptees.length);
  expect(fiches.map((f) => f.op_uuid).sort()).toEqual([...acceptees].sort());
  const creations = (
    await lireStore<{ action: string; cible: string }>(principal, 'journal')
  ).filter((e) => e.action === 'CREATION');
  expect(creations).toHaveLength(acceptees.length);
  expect(new Set(creations.map((e) => e.cible)).size).toBe(acceptees.length);
  noterMesure(`charge : tout appliqué chez le principal ${Date.now() - debut} ms après le début`);
  await contexte.close();
});
