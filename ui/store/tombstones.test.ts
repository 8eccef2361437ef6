import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ecrireEnregistrement, ecrireValeur, lireTable } from './tables';
import { viderBase } from './essai-base';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireJournal } from './journal';
import {
  CLE_TOMBSTONES,
  MAX_TOMBSTONES,
  appliquerTombstones,
  fusionnerTombstones,
  lireTombstones,
  placerTombstones,
} from './tombstones';

const TABLE = 'rdv_biometrie';

beforeEach(viderBase);
afterEach(() => vi.useRealTimers());

describe('pierres tombales', () => {
  it('supprimer deux fois garde une pierre, à sa première place, avec la date la plus récente', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-01-01T10:00:00.000Z'));
    await supprimerFiches(TABLE, ['a', 'b'], 'amina');
    vi.setSystemTime(new Date('2026-01-02T10:00:00.000Z'));
    await supprimerFiches(TABLE, ['a'], 'yann');
    expect(await lireTombstones()).toEqual([
      {
        table: TABLE,
        id: 'a',
        deleted_at: '2026-01-02T10:00:00.000Z',
        deleted_by: 'yann',
        conservee: true,
      },
      {
        table: TABLE,
        id: 'b',
        deleted_at: '2026-01-01T10:00:00.000Z',
        deleted_by: 'amina',
        conservee: true,
      },
    ]);
  });

  it('ses propres suppressions restent un an : ni 2 000 suppressions suivantes ni un flot de pierres reçues ne les chassent', async () => {
    await ecrireEnregistrement(TABLE, { id: 'vraie', version_enregistrement: 4 });
    await supprimerFiches(TABLE, ['vraie'], 'amina');
    await supprimerFiches(
      TABLE,
      Array.from({ length: 2000 }, (_, i) => `propre-${i}`),
      'amina',
    );
    const flot = Array.from({ length: 2500 }, (_, i) => ({
      table: TABLE,
      id: `faux-${i}`,
      deleted_at: '2026-01-01T00:00:00.000Z',
      deleted_by: 'inconnu',
    }));
    await fusionnerTombstones(flot);
    const pierres = await lireTombstones();
    expect(pierres[0]).toMatchObject({ id: 'vraie', version_enregistrement: 4, conservee: true });
    expect(pierres.filter((p) => p.conservee)).toHaveLength(2001);
    // Relayées : les 2 000 dernières seulement.
    const relayees = pierres.filter((p) => !p.conservee);
    expect(relayees).toHaveLength(MAX_TOMBSTONES);
    expect(relayees[0]?.id).toBe('faux-500');
  });

  it('une pierre conservée de plus d’un an rejoint les relayées ; une pierre reçue ne se déclare pas conservée', () => {
    const maintenant = Date.parse('2027-06-01T00:00:00.000Z');
    const vieille = {
      table: TABLE,
      id: 'vieille',
      deleted_at: '2026-05-01T00:00:00.000Z',
      deleted_by: 'a',
      conservee: true as const,
    };
    const recentes = Array.from({ length: MAX_TOMBSTONES }, (_, i) => ({
      table: TABLE,
      id: `r-${i}`,
      deleted_at: '2027-05-01T00:00:00.000Z',
      deleted_by: 'b',
    }));
    const liste = placerTombstones([vieille], recentes, maintenant);
    expect(liste.map((t) => t.id)).not.toContain('vieille');
    expect(
      placerTombstones(
        [{ ...vieille, deleted_at: '2026-07-01T00:00:00.000Z' }],
        recentes,
        maintenant,
      )[0]?.id,
    ).toBe('vieille');
  });

  it('une valeur stockée qui n’est pas une liste se lit vide et est remplacée à la suppression', async () => {
    await ecrireValeur('meta', CLE_TOMBSTONES, { abime: true });
    expect(await lireTombstones()).toEqual([]);
    await supprimerFiches(TABLE, ['a'], 'amina');
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['a']);
  });

  it('appliquer des pierres supprime les fiches présentes, fusionne tout et journalise le nombre', async () => {
    await ecrireEnregistrement(TABLE, { id: 'present', version_enregistrement: 9 });
    const recues = [
      { table: TABLE, id: 'present', deleted_at: 't1', deleted_by: 'poste2' },
      { table: TABLE, id: 'absent', deleted_at: 't1', deleted_by: 'poste2' },
      { table: 'table_inconnue', id: 'x', deleted_at: 't1', deleted_by: 'poste2' },
      { table: TABLE, id: '', deleted_at: 't1', deleted_by: 'poste2' },
      'illisible',
    ];
    expect(await appliquerTombstones(recues, 'amina')).toEqual({ ok: true, nb: 1, contestees: [] });
    expect(await lireTable(TABLE)).toEqual([]);
    expect((await lireTombstones()).map((t) => `${t.table}|${t.id}`)).toEqual([
      `${TABLE}|present`,
      `${TABLE}|absent`,
      'table_inconnue|x',
    ]);
    expect((await lireJournal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ['SYNC_TOMBSTONES', 'sync_locale', 'nb=1'],
    ]);

    expect(await appliquerTombstones(recues.slice(1, 2), 'amina')).toEqual({
      ok: true,
      nb: 0,
      contestees: [],
    });
    expect(await lireJournal()).toHaveLength(1);
  });

  it('fusionner garde l’ordre d’entrée des couples', async () => {
    await fusionnerTombstones([
      { table: TABLE, id: 'a', deleted_at: 't1', deleted_by: 'x' },
      { table: TABLE, id: 'b', deleted_at: 't1', deleted_by: 'x' },
    ]);
    const liste = await fusionnerTombstones([
      { table: TABLE, id: 'c', deleted_at: 't2', deleted_by: 'y' },
      { table: TABLE, id: 'a', deleted_at: 't2', deleted_by: 'y' },
    ]);
    expect(liste.map((t) => `${t.id}@${t.deleted_at}`)).toEqual(['a@t2', 'b@t1', 'c@t2']);
  });

  it('un élément abîmé de la liste stockée n’empêche ni enregistrement ni suppression', async () => {
    const bonne = { table: TABLE, id: 'a', deleted_at: 't1', deleted_by: 'x' };
    await ecrireValeur('meta', CLE_TOMBSTONES, [null, 42, 'texte', bonne]);
    expect(await lireTombstones()).toEqual([bonne]);

    expect((await enregistrerFiche(TABLE, { id: 'b' }, 'amina')).ok).toBe(true);
    expect((await supprimerFiches(TABLE, ['b'], 'amina')).ok).toBe(true);
    expect((await enregistrerFiche(TABLE, { id: 'a' }, 'amina')).ok).toBe(true);
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['b']);
  });

  it.each([null, undefined, 'liste', 7, { table: TABLE, id: 'a' }])(
    'reçue autre qu’une liste (%j) : rien d’appliqué ni de fusionné, sans erreur',
    async (recue) => {
      await supprimerFiches(TABLE, ['x'], 'amina');
      const avant = await lireTombstones();
      expect(await appliquerTombstones(recue, 'amina')).toEqual({
        ok: true,
        nb: 0,
        contestees: [],
      });
      expect(await fusionnerTombstones(recue)).toEqual(avant);
      expect(await lireTombstones()).toEqual(avant);
      expect(await lireJournal()).toHaveLength(1);
    },
  );
});
