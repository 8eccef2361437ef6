import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ecrireEnregistrement, ecrireValeur, lireTable } from './tables';
import { viderBase } from './essai-base';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireJournal } from './journal';
import {
  CLE_TOMBSTONES,
  appliquerTombstones,
  fusionnerTombstones,
  lireTombstones,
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
      { table: TABLE, id: 'a', deleted_at: '2026-01-02T10:00:00.000Z', deleted_by: 'yann' },
      { table: TABLE, id: 'b', deleted_at: '2026-01-01T10:00:00.000Z', deleted_by: 'amina' },
    ]);
  });

  it('la 2001e suppression distincte chasse la plus ancienne', async () => {
    const ids = Array.from({ length: 2001 }, (_, i) => `id-${i}`);
    await supprimerFiches(TABLE, ids.slice(0, 2000), 'amina');
    expect(await lireTombstones()).toHaveLength(2000);
    await supprimerFiches(TABLE, ['id-2000'], 'amina');
    const pierres = await lireTombstones();
    expect(pierres).toHaveLength(2000);
    expect(pierres[0]?.id).toBe('id-1');
    expect(pierres.at(-1)?.id).toBe('id-2000');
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
    expect(await appliquerTombstones(recues, 'amina')).toEqual({ ok: true, nb: 1 });
    expect(await lireTable(TABLE)).toEqual([]);
    expect((await lireTombstones()).map((t) => `${t.table}|${t.id}`)).toEqual([
      `${TABLE}|present`,
      `${TABLE}|absent`,
      'table_inconnue|x',
    ]);
    expect((await lireJournal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ['SYNC_TOMBSTONES', 'sync_locale', 'nb=1'],
    ]);

    expect(await appliquerTombstones(recues.slice(1, 2), 'amina')).toEqual({ ok: true, nb: 0 });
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
      expect(await appliquerTombstones(recue, 'amina')).toEqual({ ok: true, nb: 0 });
      expect(await fusionnerTombstones(recue)).toEqual(avant);
      expect(await lireTombstones()).toEqual(avant);
      expect(await lireJournal()).toHaveLength(1);
    },
  );
});
