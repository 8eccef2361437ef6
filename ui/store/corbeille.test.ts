import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lireCorbeille } from './corbeille';
import { viderBase } from './essai-base';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireJournal } from './journal';
import { restaurerCorbeille, viderCorbeille } from './restauration-corbeille';
import { lireTable } from './tables';
import { appliquerTombstones, lireTombstones } from './tombstones';

const TABLE = 'rdv_biometrie';

beforeEach(viderBase);
afterEach(() => vi.useRealTimers());

async function creer(code: string): Promise<string> {
  const r = await enregistrerFiche(TABLE, { code_rdv: code, centre: 'VFS' }, 'amina');
  if (!r.ok) throw new Error(r.message);
  return r.fiche.id;
}

describe('corbeille', () => {
  it('une suppression garde la fiche dans la corbeille et pose sa pierre tombale comme avant', async () => {
    const a = await creer('RDV-1');
    const b = await creer('RDV-2');
    await supprimerFiches(TABLE, [a, 'absent'], 'yann');
    expect((await lireTable(TABLE)).map((f) => f.id)).toEqual([b]);
    const corbeille = await lireCorbeille(TABLE);
    expect(corbeille).toHaveLength(1);
    expect(corbeille[0]).toMatchObject({
      id: a,
      supprime_par: 'yann',
      fiche: { code_rdv: 'RDV-1' },
    });
    expect((await lireTombstones()).map((t) => t.id)).toEqual([a, 'absent']);
    expect(await lireCorbeille('demandes_visa')).toEqual([]);
  });

  it('restaurer remet la fiche sous son id, lève sa pierre, journalise et vide son entrée', async () => {
    const a = await creer('RDV-1');
    await supprimerFiches(TABLE, [a], 'yann');
    expect(await restaurerCorbeille(TABLE, [a, 'inconnu'], 'amina')).toEqual({ ok: true, nb: 1 });
    expect(await lireTable(TABLE)).toMatchObject([{ id: a, code_rdv: 'RDV-1', centre: 'VFS' }]);
    expect(await lireTombstones()).toEqual([]);
    expect(await lireCorbeille(TABLE)).toEqual([]);
    expect((await lireJournal()).map((e) => e.action)).toEqual([
      'CREATION',
      'SUPPRESSION_GROUPEE',
      'CREATION',
    ]);
  });

  it('gardée 30 jours, puis effacée à la lecture', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-01-01T10:00:00.000Z'));
    const a = await creer('RDV-1');
    await supprimerFiches(TABLE, [a], 'yann');
    const jour = 24 * 3600 * 1000;
    const depart = Date.parse('2026-01-01T10:00:00.000Z');
    expect(await lireCorbeille(TABLE, depart + 30 * jour)).toHaveLength(1);
    expect(await lireCorbeille(TABLE, depart + 31 * jour)).toEqual([]);
    expect(await lireCorbeille(TABLE, depart)).toEqual([]);
  });

  it('vider la corbeille d’un module, journalisé, sans toucher aux autres', async () => {
    const a = await creer('RDV-1');
    const d = await enregistrerFiche('demandes_visa', { code_dossier: 'DOS-1' }, 'amina');
    if (!d.ok) throw new Error(d.message);
    await supprimerFiches(TABLE, [a], 'amina');
    await supprimerFiches('demandes_visa', [d.fiche.id], 'amina');
    expect(await viderCorbeille(TABLE, 'amina')).toEqual({ ok: true, nb: 1 });
    expect(await lireCorbeille(TABLE)).toEqual([]);
    expect(await lireCorbeille('demandes_visa')).toHaveLength(1);
    expect((await lireJournal()).at(-1)).toMatchObject({
      action: 'SUPPRESSION_GROUPEE',
      cible: TABLE,
      details: 'corbeille_videe nb=1',
    });
    expect(await viderCorbeille('journal', 'amina')).toMatchObject({ ok: false });
  });

  it('les pierres reçues d’un autre appareil suppriment comme avant, sans passer par la corbeille', async () => {
    const a = await creer('RDV-1');
    await appliquerTombstones([{ table: TABLE, id: a, deleted_at: 'x', deleted_by: 'z' }], 'sync');
    expect(await lireTable(TABLE)).toEqual([]);
    expect(await lireCorbeille(TABLE)).toEqual([]);
  });
});
