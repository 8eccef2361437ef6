import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base } from '../store/base';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { verifierJournal } from '../store/verification-journal';
import { BROUILLON_INITIAL, fusionnerBrouillon } from './brouillon-configuration';
import { creerProprietaire, erreurConfiguration, structureInitiale } from './creation-proprietaire';

beforeEach(viderBase);

const hacher = async (secret: string, sel: string) => `${sel}${secret}`.padEnd(64, '0');

describe('configuration du propriétaire', () => {
  it.each([
    ['  ', '123456', "L'identifiant Propriétaire est obligatoire."],
    ['  ', '12', "L'identifiant Propriétaire est obligatoire."],
    ['amina', '12345', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['amina', '1234567', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['amina', '123456', null],
  ])('« %s » / « %s »', (identifiant, pin, attendu) => {
    expect(erreurConfiguration(identifiant, pin)).toBe(attendu);
  });

  it('valide depuis l’étape 1 : valeurs initiales ; « Le Responsable » seulement pour une fonction vidée', () => {
    expect(structureInitiale(BROUILLON_INITIAL)).toMatchObject({
      nomOrganisme: 'Mon Entreprise',
      villeSignature: 'Brazzaville',
      signataireFonction: 'Le Directeur',
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    });
    const rdc = structureInitiale({
      ...BROUILLON_INITIAL,
      paysCode: 'CD',
      signataireFonction: '  ',
      villeSignature: ' ',
    });
    expect(rdc).toMatchObject({
      signataireFonction: 'Le Responsable',
      villeSignature: 'Brazzaville',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
    });
  });

  it('écrit le compte, les paramètres et la seule entrée INITIALISATION ; refuse un second propriétaire', async () => {
    const structure = structureInitiale({
      ...BROUILLON_INITIAL,
      nomOrganisme: ' Visa Plus ',
      signataireNom: '',
    });
    const compte = await creerProprietaire(' Amina ', '482913', structure, hacher);
    expect(compte).toMatchObject({
      identifiant: 'Amina',
      nom_affiche: 'Amina',
      nom_complet: 'Amina',
      role: 'proprietaire',
      actif: true,
    });
    expect(compte.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(compte.pin_hash_hex).toBe(await hacher('482913', compte.sel_hex));
    expect((await base().parametres.get('structure'))?.valeur).toEqual(structure);
    const journal = await lireJournal();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['Amina', 'INITIALISATION', 'appareil_maitre', 'Visa Plus'],
    ]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 1 });

    await expect(creerProprietaire('autre', '111111', structure, hacher)).rejects.toThrow(
      'Un compte existe déjà sur cet appareil.',
    );
    expect(await base().table('comptes').count()).toBe(1);
    expect(await lireJournal()).toHaveLength(1);
  });

  it('reprend du brouillon chaque membre du bon type seulement', () => {
    expect(
      fusionnerBrouillon({
        etape: 2,
        identifiant: 'direction',
        paysCode: 7,
        nomOrganisme: null,
        pin: '123456',
      }),
    ).toEqual({
      ...BROUILLON_INITIAL,
      etape: 2,
      identifiant: 'direction',
    });
    expect(fusionnerBrouillon('illisible')).toEqual(BROUILLON_INITIAL);
    expect(fusionnerBrouillon({ etape: '2' }).etape).toBe(1);
  });
});
