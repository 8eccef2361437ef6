import 'fake-indexeddb/auto';
import { beforeEach, expect, it } from 'vitest';
import { viderBase } from './essai-base';
import { ecrireEnregistrements } from './tables';
import { compterFichesMagasin, totalFiches } from './compter-fiches';

beforeEach(viderBase);

it('compte les exemples mais jamais les fiches de formation', async () => {
  await ecrireEnregistrements('demandes_visa', [
    { id: 'a', est_exemple: false, est_formation: false },
    { id: 'ex-module1-1', est_exemple: true, est_formation: false },
    { id: 'f', est_exemple: false, est_formation: true },
    { id: 'sans-drapeau' },
  ]);
  await ecrireEnregistrements('budget_visa', [{ id: 'f2', est_formation: true }]);
  const compteurs = await compterFichesMagasin();
  expect(compteurs).toEqual({ module1: 3, module2: 0, module3: 0, module4: 0, module5: 0 });
  expect(totalFiches(compteurs)).toBe(3);
});
