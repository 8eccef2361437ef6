import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base } from '../store/base';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { lireTable, lireValeur } from '../store/tables';
import { lireTombstones } from '../store/tombstones';
import type { Compte } from '../access/compte';
import { STRUCTURE_DEFAUT } from '../core/structure';
import { creerCoordination, type Tirage } from './coordination';

const TABLE = 'demandes_visa';

function fiche(id: string, op: string, version = 1) {
  return { id, op_uuid: op, code_dossier: `DOS-${id}`, version_enregistrement: version };
}

const PROPRIETAIRE_PIRATE: Compte = {
  id: 'pirate',
  identifiant: 'mallory',
  nom_affiche: 'mallory',
  nom_complet: 'Mallory',
  role: 'proprietaire',
  sel_hex: '00',
  pin_hash_hex: '00',
  actif: true,
  cree_le: '2026-01-01T00:00:00.000Z',
};

function banc(tirages: Tirage[]) {
  const publies: Record<string, unknown>[] = [];
  const avertissements: string[] = [];
  const comptes: Compte[][] = [];
  let recomptes = 0;
  const coordination = creerCoordination({
    tirer: async () => tirages.shift() ?? { mutations: [] },
    publier: async (json) => {
      publies.push(JSON.parse(json) as Record<string, unknown>);
    },
    replis: () => ({ structure: STRUCTURE_DEFAUT, invitations: [] }),
    surComptes: (c) => comptes.push(c),
    surInvitations: () => undefined,
    surServeur: () => undefined,
    recompter: () => {
      recomptes += 1;
    },
    avertir: (t) => avertissements.push(t),
  });
  return { coordination, publies, avertissements, comptes, recomptes: () => recomptes };
}

// Les auteurs des écritures tirées : le principal applique les droits de leur compte.
beforeEach(async () => {
  await viderBase();
  for (const [identifiant, role] of [
    ['grace', 'operateur'],
    ['paul', 'gestionnaire'],
  ])
    await base()
      .table('comptes')
      .put({ id: `c-${identifiant}`, identifiant, role });
});

describe('cycle de publication et de tirage', () => {
  it('applique dans l’ordre sous l’auteur, écarte les tables hors modules, garde la suite d’un échec', async () => {
    const b = banc([
      {
        mutations: [
          { type: 'upsert', table: TABLE, record: fiche('a', 'op-a1'), utilisateur: 'grace' },
          {
            type: 'upsert',
            table: 'comptes',
            record: { ...PROPRIETAIRE_PIRATE },
            utilisateur: 'grace',
          },
          { type: 'upsert', table: TABLE, record: fiche('a', 'op-a1'), utilisateur: 'grace' },
          { type: 'upsert', table: TABLE, record: fiche('b', 'op-b1'), utilisateur: 'paul' },
          { type: 'upsert', table: TABLE, record: fiche('a', 'op-a2', 2), utilisateur: 'grace' },
          { type: 'delete', table: TABLE, id: 'b', utilisateur: 'paul' },
        ],
        comptes_maj: [
          { ...PROPRIETAIRE_PIRATE, id: 'collab', role: 'operateur', premier_acces: false },
        ],
        invitations_maj: [],
        sessions: [],
        revision: 7,
      },
    ]);
    // La fiche « b » refuse la première écriture : le cycle s'arrête là.
    let pannes = 1;
    const panne = (_: unknown, objet: unknown) => {
      if ((objet as { id?: string }).id === 'b' && pannes-- > 0) throw new Error('disque plein');
    };
    base().table(TABLE).hook('creating').subscribe(panne);
    expect(await b.coordination.cycle()).toBe(true);
    expect((await lireTable(TABLE)).map((f) => f.id)).toEqual(['a']);
    expect(b.publies).toHaveLength(0);
    // Le cycle suivant reprend la réserve, dans l'ordre, avant le nouveau tirage.
    expect(await b.coordination.cycle()).toBe(true);
    base().table(TABLE).hook('creating').unsubscribe(panne);

    const fiches = await lireTable(TABLE);
    expect(fiches).toEqual([
      expect.objectContaining({ id: 'a', op_uuid: 'op-a2', version_enregistrement: 2 }),
    ]);
    expect(await lireTable('comptes')).toEqual([
      expect.objectContaining({ id: 'c-grace' }),
      expect.objectContaining({ id: 'c-paul' }),
      expect.objectContaining({ id: 'collab', role: 'operateur' }),
    ]);
    expect(b.avertissements).toEqual([expect.stringContaining('table « comptes » hors modules')]);
    expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.cible])).toEqual([
      ['grace', 'CREATION', `${TABLE}:a`],
      ['paul', 'CREATION', `${TABLE}:b`],
      ['grace', 'MODIFICATION', `${TABLE}:a`],
      ['paul', 'SUPPRESSION_GROUPEE', TABLE],
    ]);
    expect(await lireTombstones()).toEqual([
      expect.objectContaining({ table: TABLE, id: 'b', deleted_by: 'paul' }),
    ]);
    expect(await lireValeur('meta', 'invitations_equipe')).toEqual([]);
    expect(b.publies).toHaveLength(1);
    expect(b.publies[0]).toMatchObject({
      app_nom: 'TOLVEX Orsenne',
      tables: { [TABLE]: [expect.objectContaining({ id: 'a' })] },
      comptes: expect.arrayContaining([expect.objectContaining({ id: 'collab' })]),
    });
    expect(b.recomptes()).toBeGreaterThan(0);

    // Rien de changé : le tirage a lieu, la publication est sautée ; une écriture la relance.
    await b.coordination.cycle();
    expect(b.publies).toHaveLength(1);
    await base().table(TABLE).put(fiche('c', 'op-c1'));
    await b.coordination.cycle();
    expect(b.publies).toHaveLength(2);
  });

  it('deux cycles ne se chevauchent jamais', async () => {
    let liberer: (t: Tirage) => void = () => undefined;
    let tirages = 0;
    const coordination = creerCoordination({
      tirer: () => {
        tirages += 1;
        return new Promise<Tirage>((r) => {
          liberer = r;
        });
      },
      publier: async () => undefined,
      replis: () => ({ structure: STRUCTURE_DEFAUT, invitations: [] }),
      surComptes: () => undefined,
      surInvitations: () => undefined,
      surServeur: () => undefined,
      recompter: () => undefined,
    });
    const premier = coordination.cycle();
    expect(await coordination.cycle()).toBe(false);
    expect(tirages).toBe(1);
    liberer({ mutations: [] });
    expect(await premier).toBe(true);
  });
});
