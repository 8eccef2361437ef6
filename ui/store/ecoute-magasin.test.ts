import 'fake-indexeddb/auto';
import { beforeEach, expect, it, vi } from 'vitest';
import { viderBase } from './essai-base';
import { enregistrerFiche } from './fiches';
import { ecouterRevision, prendreChangements } from './changements';

beforeEach(viderBase);

it('une rafale d’écritures prévient une fois les écrans qui suivent le magasin', async () => {
  const ecouteur = vi.fn();
  const arreter = ecouterRevision(ecouteur);
  prendreChangements();
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-1' }, 'awa');
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-2' }, 'awa');
  expect(prendreChangements().cles.get('demandes_visa')?.size).toBe(2);
  await vi.waitFor(() => expect(ecouteur).toHaveBeenCalledTimes(1));
  arreter();
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-3' }, 'awa');
  await new Promise((r) => setTimeout(r, 300));
  expect(ecouteur).toHaveBeenCalledTimes(1);
});
