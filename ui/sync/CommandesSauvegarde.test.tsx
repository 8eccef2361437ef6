// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fusionnerStructure } from '../core/structure';
import { CommandesSauvegarde } from './CommandesSauvegarde';

// La dérivation est retenue tant que l'essai ne la libère pas : on voit l'état occupé.
const derivation = vi.hoisted(() => ({ appels: 0, liberer: (_: string) => {} }));
vi.mock('../access/hachage', () => ({
  hacherSecret: () => {
    derivation.appels += 1;
    return new Promise<string>((resoudre) => {
      derivation.liberer = resoudre;
    });
  },
}));

afterEach(cleanup);

describe('fenêtre de phrase secrète', () => {
  it('refuse une phrase de 5 caractères sans dériver, puis reste occupée jusqu’à la fin ; « Annuler » arrête la dérivation', async () => {
    const surMessage = vi.fn();
    render(
      <CommandesSauvegarde
        structure={fusionnerStructure({})}
        identifiant="amina"
        surMessage={surMessage}
        surRestauree={vi.fn()}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Exporter sauvegarde AES-256-GCM' }));
    const fenetre = within(screen.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' }));
    const champ = fenetre.getByLabelText('Phrase secrète *');
    const valider = fenetre.getByRole('button', { name: 'Chiffrer et enregistrer' });

    fireEvent.input(champ, { target: { value: 'abcde' } });
    fireEvent.click(valider);
    expect(
      await fenetre.findByText('La phrase secrète doit contenir au moins 6 caractères.'),
    ).toBeTruthy();
    expect(derivation.appels).toBe(0);

    fireEvent.input(champ, { target: { value: 'abcdef' } });
    expect(fenetre.queryByRole('alert')).toBeNull();
    fireEvent.click(valider);
    expect(await fenetre.findByText('Dérivation de la clé et chiffrement en cours…')).toBeTruthy();
    await vi.waitFor(() => expect(derivation.appels).toBe(1));
    expect(
      (fenetre.getByRole('button', { name: 'Chiffrer et enregistrer' }) as HTMLButtonElement)
        .disabled,
    ).toBe(true);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).not.toBeNull();

    // Une dérivation qui échoue rend la main avec le texte de l'erreur, fenêtre ouverte.
    derivation.liberer('pas-hexadecimal');
    expect(await fenetre.findByRole('alert')).toBeTruthy();
    expect(surMessage).not.toHaveBeenCalled();

    // « Annuler » reste actif pendant la dérivation et l'arrête : rien n'est écrit ni annoncé.
    fireEvent.click(fenetre.getByRole('button', { name: 'Chiffrer et enregistrer' }));
    await vi.waitFor(() => expect(derivation.appels).toBe(2));
    fireEvent.click(fenetre.getByRole('button', { name: 'Annuler' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    derivation.liberer('00'.repeat(32));
    await new Promise((r) => setTimeout(r, 50));
    expect(surMessage).not.toHaveBeenCalled();
  });
});
