import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { ValeursFiche } from '../core/types';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { ecrireEnregistrements, ecrireValeur, lireTable } from '../store/tables';
import { lireTombstones } from '../store/tombstones';
import { avecPanneApres, fiche, photographierBase } from './essai-sync';
import { fusionnerTable } from './fusion';
import { construirePaquet, importerPaquet, nomFichierPaquet } from './paquet-sync';

const T = 'demandes_visa';

describe('règle de fusion', () => {
  const v4 = fiche('a', 4, { code_dossier: 'X', montant_attendu: 10 });
  it.each<[string, ValeursFiche[], ValeursFiche[], 'ajout' | 'remplacement' | 'conflit' | 'rien']>([
    ['fiche inconnue localement', [], [v4], 'ajout'],
    ['version reçue 5 sur locale 3', [fiche('a', 3)], [fiche('a', 5)], 'remplacement'],
    ['version reçue 3 sur locale 5', [fiche('a', 5)], [fiche('a', 3)], 'rien'],
    [
      'même version, seuls modifie_le et op_uuid diffèrent',
      [v4],
      [{ ...v4, modifie_le: '2027-01-01T00:00:00.000Z', op_uuid: 'autre' }],
      'rien',
    ],
    ['même version, un champ diffère', [v4], [{ ...v4, montant_attendu: 11 }], 'conflit'],
    [
      'même version, mêmes valeurs dans un autre ordre',
      [v4],
      [{ montant_attendu: 10, ...v4 }],
      'conflit',
    ],
    [
      'même version, op_uuid absent d’un côté : ajouté vide en fin, l’ordre diffère',
      [v4],
      [Object.fromEntries(Object.entries(v4).filter(([k]) => k !== 'op_uuid'))],
      'conflit',
    ],
    [
      'version reçue absente sur fiche locale',
      [fiche('a', 1)],
      [{ id: 'a', code_dossier: 'Y' }],
      'rien',
    ],
    ['version reçue 2 sur locale sans version', [{ id: 'a' }], [fiche('a', 2)], 'remplacement'],
  ])('%s', (_cas, locales, entrantes, attendu) => {
    const r = fusionnerTable(locales, entrantes, T);
    const obtenu =
      r.ajouts.length > 0
        ? 'ajout'
        : r.remplacements.length > 0
          ? 'remplacement'
          : r.conflits.length > 0
            ? 'conflit'
            : 'rien';
    expect(obtenu).toBe(attendu);
    // Les fiches reçues passent telles quelles, même objet, sans version incrémentée.
    expect([...r.ajouts, ...r.remplacements].every((f) => entrantes.includes(f))).toBe(true);
    if (attendu === 'conflit')
      expect(r.conflits[0]).toEqual({
        table: T,
        id: 'a',
        local: locales[0],
        distant: entrantes[0],
        source: 'paquet',
      });
  });
});

const pierre = (table: string, id: string) => ({
  table,
  id,
  deleted_at: '2026-02-01T00:00:00.000Z',
  deleted_by: 'yann',
});

async function remplir() {
  await ecrireEnregistrements(T, [
    fiche('d1', 3),
    fiche('d2', 2),
    fiche('f1', 1, { est_formation: true }),
  ]);
  await ecrireEnregistrements('budget_visa', [fiche('b1', 1), fiche('b2', 1)]);
  await ecrireValeur('meta', 'tombstones_sync', [pierre('rdv_biometrie', 'r0')]);
}

function paquet(tables: Record<string, unknown>, tombstones: unknown[] = []): string {
  return JSON.stringify(
    { version_format: 1, appareil_emetteur: 'x', genere_le: '', tables, tombstones },
    null,
    2,
  );
}

beforeEach(viderBase);

describe('paquets de synchronisation', () => {
  it('exporte sans les fiches de formation, avec les pierres ; réimporter son propre paquet ne change rien', async () => {
    await remplir();
    const p = await construirePaquet(new Date('2026-03-01T00:00:00.000Z'));
    expect(Object.keys(p)).toEqual([
      'version_format',
      'appareil_emetteur',
      'genere_le',
      'tables',
      'tombstones',
    ]);
    const tables = p.tables as Record<string, ValeursFiche[]>;
    expect(Object.keys(tables)).toEqual([
      'demandes_visa',
      'pieces_antirefus',
      'rdv_biometrie',
      'depart_logistique',
      'budget_visa',
    ]);
    expect(tables[T]!.map((f) => f.id)).toEqual(['d1', 'd2']);
    expect(p.tombstones).toEqual([pierre('rdv_biometrie', 'r0')]);
    expect(nomFichierPaquet(1772323200000)).toBe('sync-krn-1772323200000.json');

    const avant = await photographierBase();
    const r = await importerPaquet(JSON.stringify(p, null, 2), 'amina');
    expect(r).toMatchObject({
      ok: true,
      message:
        'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
      conflits: [],
    });
    expect(await photographierBase()).toEqual(avant);
  });

  it('pierres d’abord, puis ajouts, remplacements et conflits ; la pierre locale d’une fiche rajoutée reste', async () => {
    await remplir();
    await ecrireValeur('meta', 'tombstones_sync', [pierre(T, 'd9'), pierre('rdv_biometrie', 'r0')]);
    const texte = paquet(
      {
        [T]: [
          fiche('d1', 5, { code_dossier: 'NOUVEAU' }), // remplace la v3
          fiche('d2', 2, { code_dossier: 'DIVERGE' }), // conflit à v2
          fiche('d9', 1), // supprimée ici, revient
          fiche('b1', 1), // supprimée par la pierre reçue puis rajoutée (paquet d'un autre programme)
        ],
        table_inconnue: [fiche('z', 1)],
      },
      [pierre('budget_visa', 'b1'), pierre('budget_visa', 'b2'), pierre('inconnue', 'q')],
    );
    const r = await importerPaquet(texte, 'amina');
    expect(r.ok && r.message).toBe(
      'Synchronisation : 2 ajouté(s), 1 mis à jour, 2 supprimé(s), 1 conflit(s) à arbitrer.',
    );
    expect(r.ok && r.conflits.map((c) => [c.table, c.id, c.source])).toEqual([[T, 'd2', 'paquet']]);
    expect(
      (await lireTable(T)).map((f) => [f.id, f.version_enregistrement, f.code_dossier]),
    ).toEqual([
      ['b1', 1, undefined],
      ['d1', 5, 'NOUVEAU'],
      ['d2', 2, undefined],
      ['d9', 1, undefined],
      ['f1', 1, undefined],
    ]);
    expect(await lireTable('budget_visa')).toEqual([]);
    expect((await lireTombstones()).map((t) => `${t.table}|${t.id}`)).toEqual([
      `${T}|d9`,
      'rdv_biometrie|r0',
      'budget_visa|b1',
      'budget_visa|b2',
      'inconnue|q',
    ]);
    expect((await lireJournal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ['SYNC_TOMBSTONES', 'sync_locale', 'nb=2'],
    ]);
  });

  it.each([
    ['texte qui n’est pas du JSON', 'pas du json', 'Fichier de synchronisation invalide.'],
    ['valeur JSON qui n’est pas un objet', '[1, 2]', 'Fichier de synchronisation invalide.'],
    [
      'fiche sans identifiant texte, après des pierres valides',
      paquet({ [T]: [fiche('n1', 1), null] }, [pierre('budget_visa', 'b1')]),
      "Fichier de synchronisation invalide. Table « demandes_visa », élément 2 : ce n'est pas une fiche ; rien n'a été modifié.",
    ],
  ])('refus : %s, sans rien écrire', async (_cas, texte, message) => {
    await remplir();
    const avant = await photographierBase();
    expect(await importerPaquet(texte, 'amina')).toEqual({ ok: false, message });
    expect(await photographierBase()).toEqual(avant);
  });

  it('une panne du magasin au milieu de l’import laisse tables, pierres et journal intacts', async () => {
    await remplir();
    const avant = await photographierBase();
    const texte = paquet(
      {
        [T]: [fiche('n1', 1), fiche('d1', 9)],
        budget_visa: [fiche('n2', 1), fiche('n3', 1)],
      },
      [pierre(T, 'd2'), pierre('pieces_antirefus', 'p1')],
    );
    // Pierres appliquées (suppression, liste, journal) et première table écrite avant la panne.
    const r = await avecPanneApres('budget_visa', 1, () => importerPaquet(texte, 'amina'));
    expect(r).toEqual({
      ok: false,
      message: "Synchronisation non appliquée, aucune donnée n'a été modifiée : disque plein",
    });
    expect(await photographierBase()).toEqual(avant);
  });
});
