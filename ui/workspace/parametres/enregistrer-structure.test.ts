import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { fusionnerStructure, MESSAGE_ENTREPRISE_OBLIGATOIRE } from '../../core/structure';
import { viderBase } from '../../store/essai-base';
import { lireJournal } from '../../store/journal';
import { lireValeur } from '../../store/tables';
import { enregistrerStructure } from './enregistrer-structure';

beforeEach(viderBase);

describe('enregistrement des paramètres', () => {
  it.each(['', '   '])('refuse une entreprise sans nom (%j), sans rien écrire', async (nom) => {
    const r = await enregistrerStructure(fusionnerStructure({ nomOrganisme: nom }), 'amina');
    expect(r).toEqual({ ok: false, message: MESSAGE_ENTREPRISE_OBLIGATOIRE });
    expect(await lireValeur('parametres', 'structure')).toBeUndefined();
    expect(await lireJournal()).toEqual([]);
  });

  it('enregistre une entreprise nommée avec son entrée MAJ_PARAMETRES', async () => {
    const structure = fusionnerStructure({ nomOrganisme: 'Visa Conseil' });
    expect(await enregistrerStructure(structure, 'amina')).toEqual({ ok: true });
    expect(await lireValeur('parametres', 'structure')).toEqual(structure);
    expect((await lireJournal()).map((e) => [e.action, e.details])).toEqual([
      ['MAJ_PARAMETRES', 'Visa Conseil'],
    ]);
  });
});
