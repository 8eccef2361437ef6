// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fusionnerStructure } from '../core/structure';
import { lireJournal } from '../store/journal';
import { retenirPhrasePlanifiee } from './phrase-planifiee';
import { ecrireReglagePlanification } from './planification';
import { PlanificationSauvegarde } from './PlanificationSauvegarde';

afterEach(() => {
  cleanup();
  delete window.__TOLVEX__;
  window.localStorage.clear();
});

function hote(ecrire: () => Promise<unknown>) {
  const invoke = vi.fn(async (nom: string, args?: Record<string, unknown>) => {
    if (nom === 'ecrire_sauvegarde_dossier') {
      await ecrire();
      return `${String(args?.dossier)}/${String(args?.nomFichier)}`;
    }
    return nom === 'tourner_sauvegardes' ? [] : null;
  });
  window.__TOLVEX__ = { invoke };
  return invoke;
}

const monter = (deverrouille = true) =>
  render(
    <PlanificationSauvegarde
      structure={fusionnerStructure({ nomOrganisme: 'Visa Conseil' })}
      identifiant="amina"
      deverrouille={deverrouille}
    />,
  );

// En premier : la phrase n'a encore été ni saisie ni remise à plus tard dans ce module.
describe('phrase demandée après le déverrouillage', () => {
  it('une fois, au seul compte qui règle les sauvegardes ; « Plus tard » ne la redemande pas', async () => {
    hote(async () => undefined);
    ecrireReglagePlanification({
      active: true,
      dossier: '/media/cle',
      frequence: 'jour',
      garder: 3,
    });
    const verrou = monter(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    verrou.unmount();
    const session = monter(true);
    const fenetre = within(screen.getByRole('dialog', { name: 'Sauvegardes planifiées' }));
    fireEvent.click(fenetre.getByRole('button', { name: 'Plus tard' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    session.unmount();
    monter(true);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('sauvegarde à la fermeture', () => {
  it('retient la fermeture, sauvegarde à l’annonce de l’hôte, puis ferme la fenêtre', async () => {
    const invoke = hote(async () => undefined);
    ecrireReglagePlanification({
      active: true,
      dossier: '/media/cle',
      frequence: 'fermeture',
      garder: 3,
    });
    retenirPhrasePlanifiee('Baobab-2026');
    monter();
    await waitFor(() =>
      expect(invoke).toHaveBeenCalledWith('retenir_fermeture', { retenir: true }),
    );

    act(() => {
      window.dispatchEvent(new Event('tolvex-fermeture'));
    });
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('fermer_fenetre'), { timeout: 20_000 });
    const noms = invoke.mock.calls.map(([nom]) => nom);
    expect(noms.indexOf('ecrire_sauvegarde_dossier')).toBeLessThan(noms.indexOf('fermer_fenetre'));
    expect(invoke).toHaveBeenCalledWith('tourner_sauvegardes', {
      dossier: '/media/cle',
      garder: 3,
    });
  });

  it('un échec est montré et la fenêtre reste ouverte ; « Rester » réarme la sauvegarde', async () => {
    const invoke = hote(async () => {
      throw new Error('Dossier de sauvegarde introuvable : « /media/cle »');
    });
    ecrireReglagePlanification({
      active: true,
      dossier: '/media/cle',
      frequence: 'fermeture',
      garder: 3,
    });
    retenirPhrasePlanifiee('Baobab-2026');
    monter();
    act(() => {
      window.dispatchEvent(new Event('tolvex-fermeture'));
    });
    const fenetre = within(
      await screen.findByRole(
        'dialog',
        { name: 'Sauvegarde avant fermeture impossible' },
        { timeout: 20_000 },
      ),
    );
    expect(fenetre.getByRole('alert').textContent).toContain('Dossier de sauvegarde introuvable');
    expect(invoke).not.toHaveBeenCalledWith('fermer_fenetre');
    expect((await lireJournal()).some((e) => e.action === 'ECHEC_SAUVEGARDE')).toBe(true);
    invoke.mockClear();
    fireEvent.click(fenetre.getByRole('button', { name: 'Rester' }));
    expect(invoke).toHaveBeenCalledWith('retenir_fermeture', { retenir: true });
  });
});
