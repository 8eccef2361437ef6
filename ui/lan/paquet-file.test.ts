import { expect, it } from 'vitest';
import type { MutationEnFile } from './file-hors-ligne';
import { paquetDeLaFile } from './paquet-file';

const m = (op: string, type: 'upsert' | 'delete', id: string, extra = {}): MutationEnFile => ({
  op_uuid: op,
  type,
  table: 'demandes_visa',
  ...(type === 'upsert' ? { record: { id, ...extra } } : { id }),
  cree_le: '2026-01-01T10:00:00.000Z',
  identifiant: 'awa',
});

it('garde la dernière version de chaque fiche et les suppressions de la file', () => {
  const paquet = paquetDeLaFile(
    [
      m('1', 'upsert', 'a', { code_dossier: 'A1' }),
      m('2', 'upsert', 'b', { code_dossier: 'B1' }),
      m('3', 'upsert', 'a', { code_dossier: 'A2' }),
      m('4', 'delete', 'b'),
    ],
    new Date('2026-01-01T11:00:00.000Z'),
  );
  expect(paquet.tables).toEqual({ demandes_visa: [{ id: 'a', code_dossier: 'A2' }] });
  expect(paquet.tombstones).toEqual([
    { table: 'demandes_visa', id: 'b', deleted_at: '2026-01-01T10:00:00.000Z', deleted_by: 'awa' },
  ]);
  expect(paquet).toMatchObject({ version_format: 1, appareil_emetteur: 'collab-awa' });
});
