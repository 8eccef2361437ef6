import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base } from '../store/base';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { ecrireEnregistrement, ecrireValeur, lireTable, lireValeur } from '../store/tables';
import { lireTombstones } from '../store/tombstones';
import type { Compte } from '../access/compte';
import { STRUCTURE_DEFAUT } from '../core/structure';
import { enregistrerFiche, enregistrerFiches, supprimerFiches } from '../store/fiches';
import { creerCoordination, ECRITURES_PAR_TRANSACTION, type Tirage } from './coordination';
import { construireSnapshot, FICHES_DELTA_MAX, type Delta, type Snapshot } from './snapshot';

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

function banc(tirages: Tirage[], refuserDelta = () => false) {
  const publies: Record<string, unknown>[] = [];
  const deltas: Record<string, unknown>[] = [];
  const avertissements: string[] = [];
  const comptes: Compte[][] = [];
  let recomptes = 0;
  const coordination = creerCoordination({
    tirer: async () => tirages.shift() ?? { mutations: [] },
    publier: async (json) => {
      publies.push(JSON.parse(json) as Record<string, unknown>);
    },
    publierDelta: async (json) => {
      if (refuserDelta()) throw new Error('Publication complète requise');
      deltas.push(JSON.parse(json) as Record<string, unknown>);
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
  return { coordination, publies, deltas, avertissements, comptes, recomptes: () => recomptes };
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

    // Rien de changé : le tirage a lieu, la publication est sautée ; une écriture la relance,
    // réduite à ce qui a changé.
    await b.coordination.cycle();
    expect(b.publies).toHaveLength(1);
    expect(b.deltas).toHaveLength(0);
    await base().table(TABLE).put(fiche('c', 'op-c1'));
    await b.coordination.cycle();
    expect(b.publies).toHaveLength(1);
    expect(b.deltas).toEqual([
      {
        publication_base: b.publies[0]!.publication,
        publication: (b.publies[0]!.publication as number) + 1,
        tables: { [TABLE]: { poser: [fiche('c', 'op-c1')], nombre: 2 } },
      },
    ]);
  });

  it('un long arriéré passe par transactions bornées, chacune publiée ; un refus averti une fois', async () => {
    const n = 2 * ECRITURES_PAR_TRANSACTION + 1;
    const mutations = Array.from({ length: n }, (_, i) => ({
      op_uuid: `op${i}`,
      type: 'upsert',
      table: TABLE,
      record: fiche(`f${String(i).padStart(3, '0')}`, `op${i}`),
      utilisateur: i === 60 ? 'inconnu' : 'grace',
    }));
    const b = banc([{ mutations }]);
    await b.coordination.publier();
    await b.coordination.cycle();
    expect(await lireTable(TABLE)).toHaveLength(n - 1);
    expect(b.avertissements).toEqual([expect.stringContaining('op60 de inconnu écartée')]);
    expect(b.publies).toHaveLength(1);
    const posees = b.deltas.map(
      (d) => (d.tables as Record<string, { poser?: unknown[] }>)[TABLE]?.poser?.length,
    );
    expect(posees).toEqual([ECRITURES_PAR_TRANSACTION, ECRITURES_PAR_TRANSACTION - 1, 1]);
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
      publierDelta: async () => undefined,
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

// Ce que fait l'hôte d'un changement partiel, réduit à l'essentiel : la publication précédente
// plus le changement doit redonner la publication complète du magasin.
function appliquerDelta(s: Snapshot, d: Delta): Snapshot {
  const tables = { ...s.tables };
  for (const [nom, c] of Object.entries(d.tables ?? {})) {
    const parId = new Map((tables[nom] ?? []).map((f) => [f.id as string, f]));
    for (const id of c.retirer ?? []) parId.delete(id);
    for (const f of c.poser ?? []) parId.set(f.id as string, f);
    tables[nom] = [...parId.values()].sort((a, b) => (a.id! < b.id! ? -1 : 1));
    if (c.nombre !== undefined) expect(c.nombre).toBe(tables[nom]!.length);
  }
  return {
    ...s,
    ...(d.structure ? { structure: d.structure } : {}),
    ...(d.comptes ? { comptes: d.comptes } : {}),
    ...(d.invitations ? { invitations: d.invitations } : {}),
    ...(d.tombstones ? { tombstones: d.tombstones } : {}),
    tables,
  };
}

describe('publication des seuls changements', () => {
  const replis = () => ({ structure: STRUCTURE_DEFAUT, invitations: [] });
  const avant = () =>
    enregistrerFiches(TABLE, [fiche('a', 'op-a'), fiche('m', 'op-m'), fiche('z', 'op-z')], 'moi');

  it.each<[string, () => Promise<unknown>]>([
    ['fiche créée au milieu', () => enregistrerFiche(TABLE, fiche('b', 'op-b'), 'grace')],
    ['fiche modifiée', () => enregistrerFiche(TABLE, fiche('m', 'op-m2', 2), 'grace')],
    ['fiche supprimée (tombstone)', () => supprimerFiches(TABLE, ['a'], 'paul')],
    [
      'fiche passée en formation',
      () => ecrireEnregistrement(TABLE, { ...fiche('z', 'op-z'), est_formation: true }),
    ],
    [
      'paramètres, compte et invitations',
      async () => {
        await ecrireValeur('parametres', 'structure', { nomOrganisme: 'Agence Renommée' });
        await ecrireEnregistrement('comptes', { ...PROPRIETAIRE_PIRATE, role: 'lecteur' });
        await ecrireValeur('meta', 'invitations_equipe', [
          { code: '123456', expire_le: '2026-01-01T00:15:00.000Z' },
        ]);
      },
    ],
  ])('%s : publication précédente + changement = publication complète', async (_, changer) => {
    await avant();
    await lireTable(TABLE); // copie mémoire chargée : le nombre de fiches part avec le changement
    const b = banc([]);
    await b.coordination.publier();
    await changer();
    await b.coordination.publier();
    expect(b.publies).toHaveLength(1);
    expect(b.deltas).toHaveLength(1);
    const { publication, publication_base, ...delta } = b.deltas[0]!;
    expect([publication_base, publication]).toEqual([1, 2]);
    const { publication: _numero, ...precedente } = b.publies[0] as unknown as Snapshot & {
      publication: number;
    };
    expect(appliquerDelta(precedente, delta as Delta)).toEqual(await construireSnapshot(replis()));
  });

  it('un changement refusé par l’hôte (désaccord) est remplacé par une publication complète', async () => {
    let refus = 0;
    const b = banc([], () => refus-- > 0);
    await b.coordination.publier();
    await enregistrerFiche(TABLE, fiche('a', 'op-a'), 'moi');
    refus = 1;
    await b.coordination.publier();
    expect(b.deltas).toHaveLength(0);
    expect(b.publies.map((p) => p.publication)).toEqual([1, 3]);
    expect(b.publies[1]).toMatchObject({
      tables: { [TABLE]: [expect.objectContaining({ id: 'a' })] },
    });
    // Les changements reprennent de la publication complète.
    await enregistrerFiche(TABLE, fiche('b', 'op-b'), 'moi');
    await b.coordination.publier();
    expect(b.deltas).toMatchObject([{ publication_base: 3, publication: 4 }]);
  });

  it('table vidée ou gros lot : publication complète', async () => {
    const b = banc([]);
    await b.coordination.publier();
    await base().table(TABLE).clear();
    await b.coordination.publier();
    const lot = Array.from({ length: FICHES_DELTA_MAX + 1 }, (_, i) => fiche(`f${i}`, `op${i}`));
    await base().table(TABLE).bulkPut(lot);
    await b.coordination.publier();
    expect(b.deltas).toHaveLength(0);
    expect(b.publies).toHaveLength(3);
  });

  it('le démarrage porte la publication complète numérotée ; la suite part d’elle', async () => {
    const b = banc([]);
    const lances: string[] = [];
    expect(
      await b.coordination.demarrer(async (json) => {
        lances.push(json);
        return 'démarré';
      }),
    ).toBe('démarré');
    expect(JSON.parse(lances[0]!)).toMatchObject({ publication: 1, tables: { [TABLE]: [] } });
    await enregistrerFiche(TABLE, fiche('a', 'op-a'), 'moi');
    await b.coordination.publier();
    expect(b.publies).toHaveLength(0);
    expect(b.deltas).toMatchObject([{ publication_base: 1, publication: 2 }]);
    // Une écriture hors snapshot ne publie rien : les téléphones n'ont rien à relire.
    await ecrireValeur('meta', 'autre_entree', 1);
    await b.coordination.publier();
    expect(b.deltas).toHaveLength(1);
    expect(b.publies).toHaveLength(0);
  });
});
