import 'fake-indexeddb/auto';
import { beforeEach, expect, it } from 'vitest';
import { viderBase } from './essai-base';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { ecrireEnregistrements, lireTable } from './tables';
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

  // Copie mémoire chargée : le nombre suit les écritures sans reparcourir la table.
  await lireTable('demandes_visa');
  await enregistrerFiche('demandes_visa', { id: 'b' }, 'moi');
  await enregistrerFiche('demandes_visa', { id: 'f', est_formation: false }, 'moi');
  await supprimerFiches('demandes_visa', ['a'], 'moi');
  expect((await compterFichesMagasin()).module1).toBe(4);
});
