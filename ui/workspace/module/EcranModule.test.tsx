// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { moduleParId } from '../../core/catalogue';
import { fusionnerStructure } from '../../core/structure';
import { viderBase } from '../../store/essai-base';
import { lireJournal } from '../../store/journal';
import { lireTable } from '../../store/tables';
import type { ProprietesEcranModule } from '../../core/contrat';
import { EcranModule } from './EcranModule';

function proprietes(changements: Partial<ProprietesEcranModule> = {}): ProprietesEcranModule {
  return {
    module: moduleParId('module1'),
    identifiant: 'awa',
    role: 'proprietaire',
    devise: 'FCFA',
    structure: fusionnerStructure({ nomOrganisme: 'Agence Awa' }),
    modeFormation: false,
    surFormulaireModifie: vi.fn(),
    surSousVue: vi.fn(),
    surDemarrerFormation: vi.fn(),
    surDonneesModifiees: vi.fn(),
    ...changements,
  };
}

function saisir(libelle: string | RegExp, valeur: string) {
  fireEvent.input(screen.getByLabelText(libelle), { target: { value: valeur } });
}

beforeEach(async () => {
  await viderBase();
  localStorage.clear();
});
afterEach(cleanup);

describe('écran de module', () => {
  it('crée une demande depuis les défauts, la liste et la compte dans les indicateurs', async () => {
    const props = proprietes();
    render(<EcranModule {...props} />);
    fireEvent.click(
      await screen.findByRole('button', { name: 'Créer le premier élément' }, { timeout: 5000 }),
    );
    expect(props.surSousVue).toHaveBeenLastCalledWith(
      'formulaire',
      'Nouveau — Dossier visa consulaire',
    );
    expect((screen.getByLabelText(/^Code dossier/) as HTMLInputElement).value).toMatch(
      /^DOS-\d{4}-\d{4}$/,
    );
    expect((screen.getByLabelText(/^Catégorie visa/) as HTMLSelectElement).value).toBe(
      'Schengen Court Séjour (C)',
    );

    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(await screen.findByText('Le champ « Pays & Consulat » est obligatoire.')).toBeTruthy();

    saisir(/^Pays & Consulat/, 'Sénégal — Dakar');
    saisir(/^N° formulaire officiel/, 'F-1');
    saisir(/^Durée séjour/, '21');
    saisir(/^Frais visa & centre/, '85 000');
    saisir(/^Déjà réglé/, '-5');
    expect((screen.getByLabelText(/^Reste frais/) as HTMLInputElement).value).toBe('85 005 FCFA');
    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(
      await screen.findByText('Le champ « Déjà réglé » ne peut pas être négatif.'),
    ).toBeTruthy();
    saisir(/^Déjà réglé/, '35000');
    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));

    expect(await screen.findByText('Enregistrement créé avec succès.')).toBeTruthy();
    expect(await screen.findByText('1 élément')).toBeTruthy();
    expect(screen.getByText('Sénégal — Dakar')).toBeTruthy();
    expect(screen.getByText('50 000 FCFA')).toBeTruthy(); // Reste à recouvrer
    const [fiche] = await lireTable('demandes_visa');
    expect(fiche).toMatchObject({
      montant_attendu: 85000,
      montant_verse: 35000,
      reste_a_payer: 50000,
      est_exemple: false,
      est_formation: false,
    });
    expect((await lireJournal()).map((e) => e.action)).toEqual(['CREATION']);
    expect(props.surDonneesModifiees).toHaveBeenCalledTimes(1);
    // Après une création réussie, le brouillon est effacé.
    expect(localStorage.getItem('tolvex-draft-module1-op')).toBeNull();
  });

  it('« Abandonner » efface le brouillon ; un brouillon resté est offert, jamais repris en silence', async () => {
    const props = proprietes();
    const { rerender, unmount } = render(<EcranModule {...props} />);
    const creer = async () =>
      fireEvent.click(
        await screen.findByRole('button', { name: 'Créer le premier élément' }, { timeout: 5000 }),
      );
    await creer();
    saisir(/^Pays & Consulat/, 'Canada — Ottawa');
    fireEvent.change(screen.getByLabelText(/^Statut dossier/), {
      target: { value: 'Visa accordé' },
    });
    expect(props.surFormulaireModifie).toHaveBeenLastCalledWith(true);
    fireEvent.click(screen.getAllByRole('button', { name: 'Annuler' })[0]!);
    fireEvent.click(
      within(screen.getByRole('dialog', { name: 'Modifications non enregistrées' })).getByRole(
        'button',
        { name: 'Abandonner' },
      ),
    );
    expect(props.surFormulaireModifie).toHaveBeenLastCalledWith(false);
    expect(localStorage.getItem('tolvex-draft-module1-op')).toBeNull();
    await creer();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((screen.getByLabelText(/^Pays & Consulat/) as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText(/^Statut dossier/) as HTMLSelectElement).value).not.toBe(
      'Visa accordé',
    );

    // Saisie interrompue (fenêtre fermée) : le brouillon reste et sera proposé.
    saisir(/^Pays & Consulat/, 'Japon');
    unmount();
    render(<EcranModule {...props} />);
    await creer();
    const offre = screen.getByRole('dialog', { name: 'Brouillon non enregistré' });
    fireEvent.click(
      within(offre).getByRole('button', {
        name: /^Reprendre le brouillon du \d{2}\/\d{2}\/\d{4} à \d{2}:\d{2}$/,
      }),
    );
    expect((screen.getByLabelText(/^Pays & Consulat/) as HTMLInputElement).value).toBe('Japon');

    // Le mode formation a son propre brouillon ; « Nouvelle fiche vide » l'efface.
    rerender(<EcranModule {...props} modeFormation />);
    await creer();
    expect(screen.queryByRole('dialog')).toBeNull();
    saisir(/^Pays & Consulat/, 'Mali');
    rerender(<EcranModule {...props} />);
    await creer();
    fireEvent.click(screen.getByRole('button', { name: 'Nouvelle fiche vide' }));
    expect((screen.getByLabelText(/^Pays & Consulat/) as HTMLInputElement).value).toBe('');
    expect(localStorage.getItem('tolvex-draft-module1-op')).toBeNull();
    expect(
      JSON.parse(localStorage.getItem('tolvex-draft-module1-form')!).destination_consulat,
    ).toBe('Mali');
  });

  it('un opérateur ne voit aucune commande de suppression, un lecteur aucune d’écriture', async () => {
    const { rerender } = render(<EcranModule {...proprietes({ role: 'operateur' })} />);
    fireEvent.click(
      await screen.findByRole('button', { name: 'Créer le premier élément' }, { timeout: 5000 }),
    );
    saisir(/^Pays & Consulat/, 'X');
    saisir(/^N° formulaire officiel/, 'N');
    saisir(/^Durée séjour/, '1');
    saisir(/^Frais visa & centre/, '1');
    saisir(/^Déjà réglé/, '0');
    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    fireEvent.click(await screen.findByRole('checkbox', { name: 'Tout sélectionner' }));
    expect(screen.getByText('1 élément(s) sélectionné(s) sur 1 affiché(s)')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Supprimer/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Ouvrir' }));
    expect(screen.queryByRole('button', { name: /Supprimer/ })).toBeNull();
    expect(screen.getByRole('button', { name: /Modifier/ })).toBeTruthy();

    rerender(
      <EcranModule
        {...proprietes({ role: 'inconnu', modeFormation: false, module: moduleParId('module2') })}
      />,
    );
    expect(await screen.findByText('0 élément · Lecture seule')).toBeTruthy();
    expect(
      screen.queryByRole('button', { name: /Ajouter|Importer CSV|Créer le premier/ }),
    ).toBeNull();
  });

  it('revient à la liste quand la coquille y ramène le module', async () => {
    const props = proprietes();
    const { rerender } = render(<EcranModule {...props} sousVue="liste" />);
    fireEvent.click(
      await screen.findByRole('button', { name: 'Créer le premier élément' }, { timeout: 5000 }),
    );
    saisir(/^Pays & Consulat/, 'Mali');
    rerender(<EcranModule {...props} sousVue="formulaire" />);
    expect(
      screen.getByRole('heading', { name: 'Enregistrer — Dossier visa consulaire' }),
    ).toBeTruthy();
    rerender(<EcranModule {...props} sousVue="liste" />);
    expect(await screen.findByRole('button', { name: 'Créer le premier élément' })).toBeTruthy();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('formation', () => {
  it('un lecteur s’exerce en formation : il crée des fiches d’entraînement', async () => {
    render(<EcranModule {...proprietes({ role: 'lecteur', modeFormation: true })} />);
    fireEvent.click(
      await screen.findByRole('button', { name: 'Créer le premier élément' }, { timeout: 5000 }),
    );
    expect(screen.getByLabelText(/^Pays & Consulat/)).toBeTruthy();
  });
});
