import 'fake-indexeddb/auto';
import { beforeEach, expect, it, vi } from 'vitest';
import { viderBase } from './essai-base';
import { enregistrerFiche } from './fiches';
import { ecouterRevision, revisionMagasin } from './revision';

beforeEach(viderBase);

it('une rafale d’écritures prévient une fois les écrans qui suivent le magasin', async () => {
  const ecouteur = vi.fn();
  const arreter = ecouterRevision(ecouteur);
  const avant = revisionMagasin();
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-1' }, 'awa');
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-2' }, 'awa');
  expect(revisionMagasin()).toBeGreaterThan(avant);
  await vi.waitFor(() => expect(ecouteur).toHaveBeenCalledTimes(1));
  arreter();
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-3' }, 'awa');
  await new Promise((r) => setTimeout(r, 300));
  expect(ecouteur).toHaveBeenCalledTimes(1);
});
