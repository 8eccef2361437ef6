import { describe, expect, it } from 'vitest';
import type { EntreeJournal } from '../../store/journal';
import {
  FILTRES_VIDES,
  filtrerJournal,
  indexCodes,
  LIGNES_PAR_PAGE,
  libelleCible,
  lignesJournal,
  nombrePages,
  pageJournal,
  texteAnomalie,
} from './vueJournal';

let rang = 0;
function entree(
  horodatage: string,
  utilisateur: string,
  action: EntreeJournal['action'],
  cible: string,
  extra: Record<string, unknown> = {},
): EntreeJournal {
  rang += 1;
  return {
    id: `e${rang}`,
    horodatage,
    utilisateur,
    action,
    cible,
    details: '',
    hash_precedent: '0',
    hash_courant: 'f'.repeat(64),
    ordre: rang,
    ...extra,
  } as EntreeJournal;
}

// Chaîne dans l'ordre : une création, un import de 4 fiches, une suppression, un réglage.
const JOURNAL = [
  entree('2026-12-01T08:00:00.000Z', 'awa', 'CREATION', 'demandes_visa:d1'),
  ...[1, 2, 3, 4].map((n) =>
    entree(`2026-12-02T09:00:00.00${n}Z`, 'awa', 'CREATION', `rdv_biometrie:r${n}`),
  ),
  entree('2026-12-03T10:00:00.000Z', 'yann', 'SUPPRESSION_GROUPEE', 'rdv_biometrie'),
  entree('2026-12-04T11:00:00.000Z', 'Awa', 'MAJ_PARAMETRES', 'structure'),
];

describe('journal à l’écran', () => {
  it.each([
    ['aucun filtre', {}, 7],
    ['utilisateur, casse ignorée', { utilisateur: 'awa' }, 6],
    ['action', { action: 'SUPPRESSION_GROUPEE' }, 1],
    ['module', { table: 'rdv_biometrie' }, 5],
    ['dates incluses', { du: '02/12/2026', au: '03/12/2026' }, 5],
    ['date en cours de frappe : aucune borne', { du: '02/12/20' }, 7],
    ['date inexistante : aucune borne', { au: '31/11/2026' }, 7],
    ['rien', { utilisateur: 'personne' }, 0],
  ])('filtre : %s', (_, filtres, attendu) => {
    expect(filtrerJournal(JOURNAL, { ...FILTRES_VIDES, ...filtres })).toHaveLength(attendu);
  });

  it('regroupe les entrées d’un import en une ligne, la plus récente d’abord', () => {
    const lignes = lignesJournal(JOURNAL);
    expect(
      lignes.map((l) => (l.genre === 'lot' ? `lot ${l.entrees.length}` : l.entree.id)),
    ).toEqual(['e7', 'e6', 'lot 4', 'e1']);
    // Deux enregistrements proches restent deux lignes.
    expect(lignesJournal(JOURNAL.slice(0, 3)).every((l) => l.genre === 'entree')).toBe(true);
  });

  it('pages de 50 lignes sur tout le journal', () => {
    const beaucoup = Array.from({ length: 120 }, (_, i) => i);
    expect(nombrePages(beaucoup.length)).toBe(3);
    expect(nombrePages(0)).toBe(1);
    expect(pageJournal(beaucoup, 3)).toEqual(beaucoup.slice(100));
    expect(pageJournal(beaucoup, 9)).toEqual(beaucoup.slice(100));
    expect(pageJournal(beaucoup, 1)).toHaveLength(LIGNES_PAR_PAGE);
  });

  it.each([
    [
      'code porté par l’entrée',
      { code: 'RDV-7' },
      'rdv_biometrie:r9',
      'Rendez-vous TLS, VFS et ambassade — RDV-7',
    ],
    ['code retrouvé par l’id', {}, 'rdv_biometrie:r1', 'RDV-1'],
    ['fiche disparue', {}, 'rdv_biometrie:zz', 'fiche supprimée'],
  ])('cible : %s', (_, extra, cible, attendu) => {
    const codes = indexCodes({ rdv_biometrie: [{ id: 'r1', code_rdv: 'RDV-1' }] }, (f) =>
      String(f.code_rdv),
    );
    const texte = libelleCible(
      entree('2026-12-01T00:00:00.000Z', 'a', 'CREATION', cible, extra),
      codes,
    );
    expect(texte).toContain(attendu);
    expect(texte).not.toContain('r9');
  });

  it('une cible hors fiche reste telle quelle ; l’anomalie est nommée', () => {
    expect(libelleCible(JOURNAL[6]!, () => undefined)).toBe('structure');
    expect(texteAnomalie(JOURNAL[5]!, 5)).toBe(
      "Anomalie détectée : l'entrée du 2026-12-03 10:00:00 UTC (yann, SUPPRESSION_GROUPEE sur rdv_biometrie, rang 6) ne correspond plus à la chaîne SHA-256 : elle a été modifiée, ou une entrée précédente a été retirée.",
    );
  });
});
