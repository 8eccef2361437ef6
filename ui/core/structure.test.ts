import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { lireValeur } from '../store/tables';
import { enregistrerStructure } from '../workspace/parametres/enregistrer-structure';
import { choisirPays, fusionnerStructure, MESSAGE_ENTREPRISE_OBLIGATOIRE } from './structure';

beforeEach(viderBase);

describe('choix du pays', () => {
  const rdc = 'République démocratique du Congo\nDevise : CDF (CDF)';
  it.each([
    ['générées pour le pays précédent', 'République du Congo\nDevise : FCFA (XAF)', rdc],
    ['générées pour un autre pays', 'Gabon\nDevise : FCFA (XAF)', rdc],
    ['vides', '', rdc],
    ['blanches', '  \n ', rdc],
    ['écrites à la main', 'Agence agréée n° 12\nBrazzaville', 'Agence agréée n° 12\nBrazzaville'],
    [
      'générées puis retouchées',
      'République du Congo\nDevise : FCFA (XAF) — siège',
      'République du Congo\nDevise : FCFA (XAF) — siège',
    ],
  ])('mentions %s', (_, mentionsDroite, attendues) => {
    const choisie = choisirPays(fusionnerStructure({ mentionsDroite }), 'CD');
    expect(choisie).toMatchObject({ paysCode: 'CD', devise: 'CDF', mentionsDroite: attendues });
  });
});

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
