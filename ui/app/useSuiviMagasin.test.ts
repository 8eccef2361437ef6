// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { renderHook } from '@testing-library/preact';
import { beforeEach, expect, it, vi } from 'vitest';
import { viderBase } from '../store/essai-base';
import { enregistrerFiche } from '../store/fiches';
import { useSuiviMagasin } from './useSuiviMagasin';

beforeEach(viderBase);

it.each([
  ['principal au journal : compteurs et journal relus', true, 'journal', 1, 1],
  ['principal au tableau de bord : compteurs relus', true, 'accueil', 1, 0],
  ['collaborateur : rien (ses tables viennent du serveur)', false, 'journal', 0, 0],
] as const)('%s', async (_, principal, ecran, comptes, journaux) => {
  const recompter = vi.fn(async () => undefined);
  const chargerJournal = vi.fn(async () => undefined);
  const { unmount } = renderHook(() =>
    useSuiviMagasin(principal, ecran, recompter, chargerJournal),
  );
  await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-1' }, 'awa');
  await new Promise((r) => setTimeout(r, 300));
  expect(recompter).toHaveBeenCalledTimes(comptes);
  expect(chargerJournal).toHaveBeenCalledTimes(journaux);
  unmount();
});
