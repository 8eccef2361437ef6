// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ORIENTATIONS_RECOMMANDEES } from '../../documents/orientation';
import { AFFICHAGE_DEFAUT_LARGE } from '../theme/affichage-formulaire';
import { EcranParametres } from './EcranParametres';
import { lireImage } from './lecture-image';
import { fusionnerStructure, type Structure } from '../../core/structure';

vi.mock('./lecture-image', async (original) => ({
  ...(await original<typeof import('./lecture-image')>()),
  lireImage: vi.fn(),
}));

afterEach(cleanup);

/** L'écran tenu comme par la racine : l'enregistrement change l'état et est noté. */
function Banc({
  surEnregistrer,
  surModifie = vi.fn(),
}: {
  surEnregistrer: (s: Structure, m?: string) => void;
  surModifie?: (modifie: boolean) => void;
}) {
  const [structure, setStructure] = useState(fusionnerStructure({ nomOrganisme: 'Ancien nom' }));
  return (
    <EcranParametres
      structure={structure}
      identifiant="amina"
      message={null}
      orientations={ORIENTATIONS_RECOMMANDEES}
      affichage={AFFICHAGE_DEFAUT_LARGE}
      telephone={false}
      exemplesEnCours={false}
      surFormulaireModifie={surModifie}
      surEnregistrer={(s, m) => {
        setStructure(s);
        surEnregistrer(s, m);
      }}
      surMessage={vi.fn()}
      surFermerMessage={vi.fn()}
      surOrientation={vi.fn()}
      surRetablirOrientations={vi.fn()}
      surAffichage={vi.fn()}
      surRetablirAffichage={vi.fn()}
      surGenererExemples={vi.fn()}
      surEffacerExemples={vi.fn()}
      surSauvegardeRestauree={vi.fn()}
    />
  );
}

describe('import d’une image pendant la saisie', () => {
  it('enregistre ce qui a été tapé pendant la lecture, avec l’image', async () => {
    let livrer: (adresse: string) => void = () => {};
    vi.mocked(lireImage).mockReturnValue(new Promise((r) => (livrer = r)));
    const surEnregistrer = vi.fn();
    render(<Banc surEnregistrer={surEnregistrer} />);

    const fichier = screen.getByLabelText('Importer mon logo') as HTMLInputElement;
    Object.defineProperty(fichier, 'files', {
      value: [new File(['x'], 'logo.png', { type: 'image/png' })],
      configurable: true,
    });
    fireEvent.change(fichier);
    fireEvent.input(screen.getByLabelText('Entreprise *'), { target: { value: 'Nouveau nom' } });
    livrer('data:image/png;base64,AAAA');

    await waitFor(() => expect(surEnregistrer).toHaveBeenCalledTimes(1));
    expect(surEnregistrer.mock.calls[0]![0]).toMatchObject({
      nomOrganisme: 'Nouveau nom',
      logoDataUrl: 'data:image/png;base64,AAAA',
      afficherLogo: true,
    });
    expect(surEnregistrer.mock.calls[0]![1]).toBe(
      'Visuel importé et activé pour vos documents A4.',
    );
  });
});

describe('identité non enregistrée', () => {
  it('un pays choisi ne s’applique qu’à l’enregistrement ; la saisie est signalée modifiée', async () => {
    const surEnregistrer = vi.fn();
    const surModifie = vi.fn();
    render(<Banc surEnregistrer={surEnregistrer} surModifie={surModifie} />);
    fireEvent.change(screen.getByLabelText('Pays & devise'), { target: { value: 'CD' } });
    expect(surModifie).toHaveBeenLastCalledWith(true);
    expect(surEnregistrer).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: "Enregistrer l'identité" }));
    expect(surEnregistrer.mock.calls[0]![0]).toMatchObject({ paysCode: 'CD', devise: 'CDF' });
    await waitFor(() => expect(surModifie).toHaveBeenLastCalledWith(false));
  });
});
