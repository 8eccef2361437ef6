// @vitest-environment jsdom
// Le visualiseur avec le véritable écrivain : pages du PDF, et les caractères qu'aucune police
// ne dessine annoncés avant l'enregistrement.
import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT } from '../core/structure';
import type { DonneesDocument } from './donnees';
import { Visionneuse } from './Visionneuse';

beforeAll(() => {
  // jsdom n'observe pas les tailles ; la scène garde sa taille nulle.
  globalThis.ResizeObserver ??= class {
    observe() {}
    disconnect() {}
    unobserve() {}
  };
});
afterEach(cleanup);

function donnees(lignes: string[][]): DonneesDocument {
  return {
    titre: 'État',
    dateDocument: '14/03/2027',
    structure: { ...STRUCTURE_DEFAUT },
    entetes: ['Nom', 'Ville'],
    lignes,
    signable: true,
    orientation: 'portrait',
    type: 'liste',
  };
}

const rien = async () => undefined;

function ouvrir(d: DonneesDocument) {
  render(
    <Visionneuse
      donnees={d}
      message=""
      surOrientation={() => undefined}
      surImprimer={rien}
      surEnregistrer={rien}
      surExterne={rien}
      surPartager={async () => null}
      surFermer={() => undefined}
    />,
  );
}

describe('visualiseur et écrivain', { timeout: 60_000 }, () => {
  it('40 lignes en portrait : les pages du PDF, pas trois pages de 16 lignes', async () => {
    ouvrir(donnees(Array.from({ length: 40 }, (_, i) => [`Nom ${i}`, 'Dakar'])));
    expect(screen.getByText('Page 1 / …')).toBeTruthy();
    expect(await screen.findByText('Page 1 / 2', {}, { timeout: 30_000 })).toBeTruthy();
  });

  it('caractères sans police annoncés ; un document latin ne dit rien', async () => {
    ouvrir(donnees([['王伟', 'Dakar']]));
    const alerte = await screen.findByRole('alert', {}, { timeout: 30_000 });
    expect(alerte.textContent).toContain('王 伟');
    cleanup();
    ouvrir(donnees([['Awa', 'Dakar']]));
    await screen.findByText('Page 1 / 1', {}, { timeout: 30_000 });
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
