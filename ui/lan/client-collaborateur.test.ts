// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import type { ApiCollaborateur, ReponseApi } from './api-collaborateur';
import type { EntreeConflit } from '../sync/conflits';
import { MODULES } from '../core/catalogue';
import { creerClient, type DonneesRecues } from './client-collaborateur';
import { CLE_FILE, lireFile, type MutationEnFile } from './file-hors-ligne';

type Reponse = ReponseApi | (() => ReponseApi);

function mutation(op: string, identifiant: string, id = op): MutationEnFile {
  return {
    op_uuid: op,
    type: 'upsert',
    table: 'demandes_visa',
    record: { id, op_uuid: op, code_dossier: op, version_enregistrement: 2 },
    base_version: 1,
    cree_le: '2026-01-01T00:00:00.000Z',
    identifiant,
  };
}

const OK: ReponseApi = { reseau: true, statut: 200, corps: { ok: true } };
const PANNE: ReponseApi = { reseau: false };

/** API du principal simulée : réseau absent partout, sauf ce que le cas remplace. */
function apiEssai(remplacees: Partial<ApiCollaborateur>): ApiCollaborateur {
  return {
    rejoindre: async () => PANNE,
    sel: async () => PANNE,
    connexion: async () => PANNE,
    snapshot: async () => PANNE,
    ecrire: async () => PANNE,
    deconnexion: async () => undefined,
    ...remplacees,
  };
}

function banc(reponses: Reponse[], identifiant = 'grace') {
  const envoyees: Record<string, unknown>[] = [];
  const conflits: EntreeConflit[] = [];
  const sorties: string[] = [];
  const rejets: string[] = [];
  const horloge = { ms: 1_000_000 };
  const api = apiEssai({
    snapshot: async () => ({ reseau: true, statut: 200, corps: { ok: true, tables: {} } }),
    ecrire: async (_, m) => {
      envoyees.push(m);
      const r = reponses.shift() ?? OK;
      return typeof r === 'function' ? r() : r;
    },
  });
  const client = creerClient(
    {
      jeton: () => 'jeton',
      identifiant: () => identifiant,
      surDeconnexion: (m) => sorties.push(m),
      surEnLigne: () => undefined,
      surDonnees: () => undefined,
      surFile: () => undefined,
      surConflits: (c) => conflits.push(...c),
      surRejets: (m) => rejets.push(...m),
      maintenant: () => horloge.ms,
    },
    api,
  );
  return { client, envoyees, conflits, sorties, rejets, horloge };
}

const ops = () => lireFile().map((m) => m.op_uuid);

beforeEach(() => localStorage.clear());

describe('rejeu de la file hors ligne', () => {
  it.each<[string, Reponse[], string[], string[]]>([
    ['tout passe, dans l’ordre', [OK, OK, OK], ['a1', 'a2', 'a3'], ['p1']],
    ['réseau perdu à la deuxième', [OK, PANNE], ['a1', 'a2'], ['a2', 'p1', 'a3']],
    [
      'refus pour le rôle : écartée',
      [{ reseau: true, statut: 403, corps: { ok: false } }, OK, OK],
      ['a1', 'a2', 'a3'],
      ['p1'],
    ],
    [
      'serveur occupé à la deuxième : elle et la suivante restent',
      [OK, { reseau: true, statut: 503, corps: { ok: false } }],
      ['a1', 'a2'],
      ['a2', 'p1', 'a3'],
    ],
  ])('%s', async (_, reponses, envoyees, restantes) => {
    localStorage.setItem(
      CLE_FILE,
      JSON.stringify([
        mutation('a1', 'grace'),
        mutation('a2', 'Grace'),
        mutation('p1', 'paul'),
        mutation('a3', 'grace'),
      ]),
    );
    const b = banc(reponses);
    await b.client.rejouer();
    // Seules les écritures du compte connecté partent, sans l'identifiant, sous sa session.
    expect(b.envoyees.map((m) => m.op_uuid)).toEqual(envoyees);
    for (const m of b.envoyees) {
      expect(m).not.toHaveProperty('identifiant');
      expect(m.force).toBe(false);
    }
    expect(ops().sort()).toEqual([...restantes].sort());
  });

  it('409 : conflit remis au dialogue, écriture gardée en file jusqu’au choix ; 401 : déconnexion', async () => {
    localStorage.setItem(
      CLE_FILE,
      JSON.stringify([
        mutation('a1', 'grace', 'f1'),
        mutation('a2', 'grace'),
        mutation('a3', 'grace', 'f1'),
      ]),
    );
    const courant = { id: 'f1', code_dossier: 'bureau', version_enregistrement: 3 };
    const b = banc([
      { reseau: true, statut: 409, corps: { ok: false, current: courant } },
      {
        reseau: true,
        statut: 401,
        corps: { ok: false, erreur: 'Session révoquée par le Propriétaire.' },
      },
    ]);
    await b.client.rejouer();
    expect(b.sorties).toEqual(['Session révoquée par le Propriétaire.']);
    expect(ops()).toEqual(['a1', 'a2', 'a3']);

    // Le conflit reporté ne repart pas, ni la suite de sa fiche ; les autres fiches passent.
    const c = banc([OK]);
    await c.client.rejouer();
    expect(c.envoyees.map((m) => m.op_uuid)).toEqual(['a2']);
    expect(c.conflits).toEqual([]);
    expect(ops()).toEqual(['a1', 'a3']);
    expect(lireFile()[0]!.conflit).toEqual(courant);

    // « Synchroniser » rouvre la fenêtre : la dernière édition de la fiche (a3, faite après a1),
    // avec la version d'où l'édition en conflit est partie.
    const d = banc([]);
    await d.client.synchroniser(true);
    expect(d.conflits).toEqual([
      {
        table: 'demandes_visa',
        id: 'f1',
        local: { ...mutation('a3', 'grace', 'f1').record, version_enregistrement: 1 },
        distant: courant,
        source: 'wifi',
      },
    ]);
  });

  it('écriture directe en conflit : en file et comptée ; garder sa version hors ligne la garde', async () => {
    const courant = { id: 'f1', code_dossier: 'bureau', version_enregistrement: 3 };
    const b = banc([
      { reseau: true, statut: 409, corps: { ok: false, current: courant } },
      PANNE,
      OK,
    ]);
    const r = await b.client.ecrire({
      type: 'upsert',
      table: 'demandes_visa',
      id: 'f1',
      record: { id: 'f1', op_uuid: 'o1', code_dossier: 'téléphone' },
      baseVersion: 2,
    });
    expect(r.ok).toBe(false);
    expect(b.conflits).toHaveLength(1);
    expect(ops()).toEqual(['o1']);
    expect(lireFile()[0]!.conflit).toEqual(courant);

    // Réseau perdu pendant le choix : l'édition reste en file ; au retour elle part forcée.
    const entree = b.conflits[0]!;
    await b.client.resoudreConflit(entree, 'local');
    expect(ops()).toEqual(['o1']);
    await b.client.resoudreConflit(entree, 'local');
    expect(b.envoyees.at(-1)).toMatchObject({ force: true, base_version: 3 });
    expect(ops()).toEqual([]);
  });

  it('une édition faite après le conflit est celle que « Garder ma version locale » envoie', async () => {
    localStorage.setItem(
      CLE_FILE,
      JSON.stringify([mutation('a1', 'grace', 'f1'), mutation('a2', 'grace', 'f1')]),
    );
    const courant = { id: 'f1', code_dossier: 'bureau', version_enregistrement: 3 };
    const b = banc([{ reseau: true, statut: 409, corps: { ok: false, current: courant } }, OK]);
    await b.client.rejouer();
    // La seconde édition de la fiche attend derrière la première, sans partir seule.
    expect(b.envoyees).toHaveLength(1);
    expect(ops()).toEqual(['a1', 'a2']);
    expect(b.conflits[0]!.local).toMatchObject({ code_dossier: 'a2', version_enregistrement: 1 });

    // Rouverte plus tard (« Reporter » puis « Synchroniser ») : toujours la dernière édition.
    b.conflits.length = 0;
    await b.client.synchroniser(true);
    expect(b.conflits[0]!.local).toMatchObject({ code_dossier: 'a2' });
    await b.client.resoudreConflit(b.conflits[0]!, 'local');
    expect(b.envoyees.at(-1)).toMatchObject({
      force: true,
      base_version: 3,
      record: expect.objectContaining({ code_dossier: 'a2' }),
    });
    expect(ops()).toEqual([]);
  });

  // Seule une réponse qui dit l'écriture fausse la retire de la file ; une panne du serveur ou
  // du réseau la garde, comptée dans le bandeau, pour un rejeu plus tard.
  it.each<[string, ReponseApi, 'gardée' | 'retirée', string | null]>([
    ['200 acceptée', OK, 'retirée', null],
    [
      '200 idempotente',
      { reseau: true, statut: 200, corps: { ok: true, idempotent: true } },
      'retirée',
      null,
    ],
    [
      '400 champ refusé',
      { reseau: true, statut: 400, corps: { ok: false, erreur: 'Enregistrement manquant.' } },
      'retirée',
      'Enregistrement manquant.',
    ],
    [
      '403 rôle',
      { reseau: true, statut: 403, corps: { ok: false } },
      'retirée',
      'Action refusée pour votre rôle.',
    ],
    [
      '409 sans fiche courante',
      { reseau: true, statut: 409, corps: { ok: false, erreur: 'Conflit de version.' } },
      'retirée',
      'Conflit de version.',
    ],
    ['503 disque du serveur', { reseau: true, statut: 503, corps: { ok: false } }, 'gardée', null],
    ['500 erreur interne', { reseau: true, statut: 500, corps: {} }, 'gardée', null],
    ['429 trop de requêtes', { reseau: true, statut: 429, corps: { ok: false } }, 'gardée', null],
    ['502 sans corps', { reseau: true, statut: 502, corps: {} }, 'gardée', null],
    ['délai dépassé ou réseau coupé', PANNE, 'gardée', null],
    ['200 sans ok', { reseau: true, statut: 200, corps: {} }, 'gardée', null],
  ])('%s : %s', async (_, reponse, devenir, message) => {
    localStorage.setItem(CLE_FILE, JSON.stringify([mutation('a1', 'grace')]));
    const b = banc([reponse]);
    await b.client.rejouer();
    expect(ops()).toEqual(devenir === 'gardée' ? ['a1'] : []);
    expect(b.rejets).toEqual(message === null ? [] : [message]);
  });

  it('après un refus passager, la cadence attend de plus en plus ; le bouton n’attend pas', async () => {
    localStorage.setItem(CLE_FILE, JSON.stringify([mutation('a1', 'grace')]));
    const OCCUPE: ReponseApi = { reseau: true, statut: 503, corps: { ok: false } };
    const b = banc([OCCUPE, OCCUPE, OCCUPE, OK]);
    await b.client.synchroniser();
    expect(b.envoyees).toHaveLength(1);
    b.horloge.ms += 3_999;
    await b.client.synchroniser();
    expect(b.envoyees).toHaveLength(1); // première attente : 4 s
    b.horloge.ms += 1;
    await b.client.synchroniser();
    expect(b.envoyees).toHaveLength(2);
    b.horloge.ms += 7_999;
    await b.client.synchroniser();
    expect(b.envoyees).toHaveLength(2); // puis 8 s
    await b.client.synchroniser(true);
    expect(b.envoyees).toHaveLength(3);
    b.horloge.ms += 16_000;
    await b.client.synchroniser();
    expect(b.envoyees).toHaveLength(4);
    expect(ops()).toEqual([]);
  });

  it('une écriture directe refusée par un serveur en panne est gardée en file', async () => {
    for (const [reponse, gardee] of [
      [{ reseau: true, statut: 503, corps: { ok: false, erreur: 'Disque plein.' } }, true],
      [{ reseau: true, statut: 429, corps: { ok: false } }, true],
      [
        { reseau: true, statut: 400, corps: { ok: false, erreur: 'Enregistrement manquant.' } },
        false,
      ],
    ] as const) {
      localStorage.clear();
      const b = banc([reponse]);
      const r = await b.client.ecrire({
        type: 'upsert',
        table: 'demandes_visa',
        id: 'f1',
        record: { id: 'f1', op_uuid: 'o1' },
      });
      expect(ops()).toEqual(gardee ? ['o1'] : []);
      expect(r.ok).toBe(gardee);
      if (gardee) expect(r.horsLigne).toBe(true);
    }
  });

  it('une écriture mise en file pendant un rejeu survit à la fin du rejeu', async () => {
    localStorage.setItem(CLE_FILE, JSON.stringify([mutation('a1', 'grace')]));
    const b = banc([
      () => {
        // Écriture hors ligne arrivée pendant que le rejeu attend la réponse.
        const file = JSON.parse(localStorage.getItem(CLE_FILE)!) as MutationEnFile[];
        localStorage.setItem(CLE_FILE, JSON.stringify([...file, mutation('a9', 'grace')]));
        return OK;
      },
    ]);
    await b.client.rejouer();
    expect(ops()).toEqual(['a9']);
  });

  it('« Garder ma version locale » force l’écriture et vide la file de la fiche', async () => {
    localStorage.setItem(
      CLE_FILE,
      JSON.stringify([
        mutation('a1', 'grace', 'f1'),
        mutation('a2', 'grace', 'f1'),
        mutation('a3', 'grace', 'f2'),
      ]),
    );
    const b = banc([OK]);
    const local = { id: 'f1', code_dossier: 'téléphone', version_enregistrement: 2 };
    await b.client.resoudreConflit(
      {
        table: 'demandes_visa',
        id: 'f1',
        local,
        distant: { id: 'f1', version_enregistrement: 5 },
        source: 'wifi',
      },
      'local',
    );
    expect(b.envoyees).toEqual([
      expect.objectContaining({
        type: 'upsert',
        force: true,
        base_version: 5,
        record: expect.objectContaining({ code_dossier: 'téléphone' }),
      }),
    ]);
    expect(b.envoyees[0]!.op_uuid).toBe((b.envoyees[0]!.record as { op_uuid: string }).op_uuid);
    expect(ops()).toEqual(['a3']);

    const d = banc([]);
    await d.client.resoudreConflit(
      { table: 'demandes_visa', id: 'f2', local, distant: {}, source: 'wifi' },
      'distant',
    );
    expect(d.envoyees).toEqual([]);
    expect(ops()).toEqual([]);
  });
});

describe('snapshot conditionnel', () => {
  it('renvoie l’étiquette reçue, garde ses tables sur 304, l’oublie à la déconnexion', async () => {
    const table = MODULES[0]!.table;
    const reponses: ReponseApi[] = [
      {
        reseau: true,
        statut: 200,
        corps: { ok: true, tables: { [table]: [{ id: 'a' }] } },
        etiquette: 'W/"1"',
      },
      { reseau: true, statut: 304, corps: {}, etiquette: 'W/"1"' },
      {
        reseau: true,
        statut: 200,
        corps: { ok: true, tables: { [table]: [{ id: 'a' }, { id: 'b' }] } },
        etiquette: 'W/"2"',
      },
      { reseau: true, statut: 200, corps: { ok: true, tables: {} }, etiquette: 'W/"3"' },
    ];
    const envoyees: (string | undefined)[] = [];
    const donnees: DonneesRecues[] = [];
    const enLigne: boolean[] = [];
    const api = apiEssai({
      snapshot: async (_, etiquette) => {
        envoyees.push(etiquette);
        return reponses.shift() ?? PANNE;
      },
    });
    const client = creerClient(
      {
        jeton: () => 'jeton',
        identifiant: () => 'grace',
        surDeconnexion: () => undefined,
        surEnLigne: (v) => enLigne.push(v),
        surDonnees: (d) => donnees.push(d),
        surFile: () => undefined,
        surConflits: () => undefined,
        surRejets: () => undefined,
      },
      api,
    );
    await client.rafraichir();
    await client.rafraichir();
    await client.rafraichir();
    client.oublier();
    await client.rafraichir();

    expect(envoyees).toEqual([undefined, 'W/"1"', 'W/"1"', undefined]);
    // Le 304 ne republie rien : trois réceptions de tables pour quatre lectures.
    expect(donnees.map((d) => d.tables?.[table]?.length)).toEqual([1, 2, 0]);
    expect(enLigne).toEqual([true, true, true, true]);
  });
});
