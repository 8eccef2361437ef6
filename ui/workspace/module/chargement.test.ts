import 'fake-indexeddb/auto';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { MODULES } from '../../core/catalogue';
import { viderBase } from '../../store/essai-base';
import { enregistrerFiche, supprimerFiches } from '../../store/fiches';
import { ecrireEnregistrements } from '../../store/tables';
import { donneesLocales } from './chargement';

const MODULE = MODULES[0]!;

const codes = async (formation = false) =>
  (await donneesLocales(MODULE, formation)).fiches.map((f) => f.code_dossier);

// Horloge avancée d'une seconde avant chaque écriture : l'ordre par modifie_le est déterminé.
async function enregistrer(id: string, formation = false) {
  vi.setSystemTime(Date.now() + 1000);
  const r = await enregistrerFiche(
    MODULE.table,
    { id, code_dossier: id.toUpperCase() },
    'amina',
    formation,
  );
  if (!r.ok) throw new Error(r.message);
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  await viderBase();
});
afterEach(() => vi.useRealTimers());

// Le dernier tri est réutilisé à la réouverture : il doit suivre chaque écriture du magasin.
it('rouvrir un module rend toujours l’état du magasin, écriture après écriture', async () => {
  await enregistrer('a');
  expect(await codes()).toEqual(['A']);
  expect(await codes()).toEqual(['A']);
  await enregistrer('b');
  expect(await codes()).toEqual(['B', 'A']);
  await enregistrer('c', true);
  expect(await codes()).toEqual(['B', 'A']);
  expect(await codes(true)).toEqual(['C']);
  await supprimerFiches(MODULE.table, ['b'], 'amina');
  expect(await codes()).toEqual(['A']);
  await ecrireEnregistrements(MODULE.table, [
    { id: 'd', code_dossier: 'D', modifie_le: '2999-01-01T00:00:00.000Z' },
  ]);
  expect(await codes()).toEqual(['D', 'A']);
  // Table inchangée : le même tableau, ce que la liste en a tiré reste valable ; après une
  // écriture, un autre.
  const avant = (await donneesLocales(MODULE, false)).fiches;
  expect((await donneesLocales(MODULE, false)).fiches).toBe(avant);
  await enregistrer('e');
  const apres = (await donneesLocales(MODULE, false)).fiches;
  expect(apres).not.toBe(avant);
  expect(apres.map((f) => f.code_dossier)).toEqual(['D', 'E', 'A']);
});
