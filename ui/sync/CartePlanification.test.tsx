// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ecrireSauvegardeDossier, MESSAGE_SANS_HOTE_PLANIFICATION } from '../core/hote';
import { CartePlanification } from './CartePlanification';
import { phrasePlanifiee } from './phrase-planifiee';
import { lireReglagePlanification } from './planification';

afterEach(() => {
  cleanup();
  delete window.__TOLVEX__;
  window.localStorage.clear();
});

describe('sauvegardes planifiées dans les paramètres', () => {
  it('sans hôte, la carte explique pourquoi et aucune écriture n’est tentée', async () => {
    render(<CartePlanification surMessage={vi.fn()} />);
    expect(screen.getByText(MESSAGE_SANS_HOTE_PLANIFICATION)).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Choisir le dossier/ })).toBeNull();
    expect(await ecrireSauvegardeDossier('/media/cle', 'krn-sauvegarde-1.tolvex.json', [])).toEqual(
      { ok: false, message: `Échec d'enregistrement : ${MESSAGE_SANS_HOTE_PLANIFICATION}` },
    );
  });

  it('dossier choisi par l’hôte, phrase saisie deux fois et gardée en mémoire seulement', async () => {
    const invoke = vi.fn(async (nom: string) => (nom === 'choisir_dossier' ? '/media/cle' : null));
    window.__TOLVEX__ = { invoke };
    const surMessage = vi.fn();
    render(<CartePlanification surMessage={surMessage} />);
    const activer = screen.getByRole('checkbox', { name: /Activer les sauvegardes planifiées/ });
    expect((activer as HTMLInputElement).disabled).toBe(true);

    fireEvent.click(screen.getByRole('button', { name: /Choisir le dossier/ }));
    expect(await screen.findByText('/media/cle')).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('choisir_dossier', {
      titre: 'Dossier des sauvegardes planifiées',
    });
    fireEvent.click(activer);
    const fenetre = within(screen.getByRole('dialog', { name: 'Sauvegardes planifiées' }));
    fireEvent.input(fenetre.getByLabelText('Phrase secrète *'), {
      target: { value: 'Baobab-2026' },
    });
    fireEvent.input(fenetre.getByLabelText('Confirmer la phrase secrète *'), {
      target: { value: 'Baobab-2025' },
    });
    fireEvent.click(fenetre.getByRole('button', { name: 'Utiliser cette phrase' }));
    expect(fenetre.getByRole('alert').textContent).toBe(
      'Les deux saisies de la phrase secrète diffèrent.',
    );
    expect(lireReglagePlanification().active).toBe(false);

    fireEvent.input(fenetre.getByLabelText('Confirmer la phrase secrète *'), {
      target: { value: 'Baobab-2026' },
    });
    fireEvent.click(fenetre.getByRole('button', { name: 'Utiliser cette phrase' }));
    expect(phrasePlanifiee()).toBe('Baobab-2026');
    expect(lireReglagePlanification()).toMatchObject({ active: true, dossier: '/media/cle' });
    expect(screen.getByText(/Actives : la phrase secrète est en mémoire/)).toBeTruthy();
    // Jamais écrite : aucune préférence ne la contient.
    expect(JSON.stringify({ ...window.localStorage })).not.toContain('Baobab');

    fireEvent.click(activer);
    expect(phrasePlanifiee()).toBeNull();
    expect(lireReglagePlanification().active).toBe(false);
  });
});
