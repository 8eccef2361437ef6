/// <reference types="node" />
// Groupe de workers d'empreinte, avec un Worker simulé : répartition sur les cœurs, préparation,
// repli sur le fil courant quand les workers tombent.
import { pbkdf2Sync } from 'node:crypto';
import { afterEach, expect, it, vi } from 'vitest';
import type { DemandeHachage } from './hachage.worker';

const SEL = '00112233445566778899aabbccddeeff';

class WorkerSimule {
  static crees: WorkerSimule[] = [];
  recus: unknown[] = [];
  arrete = false;
  onmessage: ((e: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  constructor() {
    WorkerSimule.crees.push(this);
  }
  postMessage(message: unknown) {
    this.recus.push(message);
  }
  terminate() {
    this.arrete = true;
  }
  /** Répond à chaque demande reçue par une empreinte factice tirée de son numéro. */
  repondre() {
    for (const m of this.recus as DemandeHachage[])
      if ('numero' in m)
        this.onmessage?.({ data: { numero: m.numero, empreinte: `e${m.numero}` } });
  }
}

async function chargerAvecWorkers(coeurs: number) {
  WorkerSimule.crees = [];
  vi.stubGlobal('Worker', WorkerSimule);
  vi.stubGlobal('navigator', { hardwareConcurrency: coeurs });
  vi.resetModules();
  return import('./hachage');
}

afterEach(() => {
  vi.unstubAllGlobals();
});

it.each([
  // Quatre demandes ensemble (premier accès) : un worker par cœur, quatre au plus.
  [1, [4]],
  [2, [2, 2]],
  [8, [1, 1, 1, 1]],
])('%i cœur(s) : les demandes se répartissent %j', async (coeurs, repartition) => {
  const { hacherSecret } = await chargerAvecWorkers(coeurs);
  const promesses = [0, 1, 2, 3].map((i) => hacherSecret(`s${i}`, SEL, 10));
  expect(WorkerSimule.crees.map((w) => w.recus.length)).toEqual(repartition);
  for (const w of WorkerSimule.crees) w.repondre();
  // Chaque réponse revient à sa demande, quel que soit le worker qui l'a calculée.
  const numeros = WorkerSimule.crees.flatMap((w) =>
    (w.recus as DemandeHachage[]).map((m) => [m.secret, `e${m.numero}`]),
  );
  const attendu = Object.fromEntries(numeros);
  expect(await Promise.all(promesses)).toEqual([0, 1, 2, 3].map((i) => attendu[`s${i}`]));
});

it('prépare un worker par cœur à l’affichage, sans en créer davantage ensuite', async () => {
  const { hacherSecret, preparerHachage } = await chargerAvecWorkers(2);
  preparerHachage();
  preparerHachage();
  expect(WorkerSimule.crees.map((w) => w.recus)).toEqual([
    [{ preparer: true }],
    [{ preparer: true }],
  ]);
  void hacherSecret('123456', SEL, 10);
  void hacherSecret('654321', SEL, 10);
  expect(WorkerSimule.crees).toHaveLength(2);
  expect(WorkerSimule.crees.map((w) => w.recus.length)).toEqual([2, 2]);
});

it('un worker qui tombe : tous s’arrêtent, les demandes en cours aboutissent sur le fil courant', async () => {
  const { hacherSecret } = await chargerAvecWorkers(2);
  const promesses = ['111111', '222222', '333333'].map((s) => hacherSecret(s, SEL, 1000));
  WorkerSimule.crees[0]!.onerror?.();
  expect(WorkerSimule.crees.every((w) => w.arrete)).toBe(true);
  const reference = (s: string) =>
    pbkdf2Sync(s, Buffer.from(SEL, 'hex'), 1000, 32, 'sha256').toString('hex');
  expect(await Promise.all(promesses)).toEqual(['111111', '222222', '333333'].map(reference));
  // Plus de worker ensuite : la demande suivante est calculée ici aussi.
  expect(await hacherSecret('444444', SEL, 1000)).toBe(reference('444444'));
  expect(WorkerSimule.crees).toHaveLength(2);
});

it('l’écran de verrouillage n’en prépare qu’un pour son seul PIN', async () => {
  const { preparerHachage } = await chargerAvecWorkers(4);
  preparerHachage(1);
  expect(WorkerSimule.crees.map((w) => w.recus)).toEqual([[{ preparer: true }]]);
});
