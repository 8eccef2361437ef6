import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base } from './base';
import { viderBase } from './essai-base';
import { MODULES } from '../core/catalogue';
import {
  enregistrerFiche,
  enregistrerFiches,
  enregistrerFicheSurVersion,
  supprimerFiches,
} from './fiches';
import { lireJournal } from './journal';
import { estTableModule, TABLES_MODULES } from './schema';
import { lireTombstones } from './tombstones';
import { verifierJournal } from './verification-journal';

const TABLE = 'demandes_visa';
const valeurs = { code_dossier: 'DOS-1', montant_attendu: 1000, montant_verse: 400 };

async function enregistrer(v: Record<string, unknown>, formation = false) {
  const r = await enregistrerFiche(TABLE, v, 'amina', formation);
  if (!r.ok) throw new Error(r.message);
  return r.fiche;
}

/** Fait échouer toute écriture dans une table le temps d'un appel. */
async function avecPanne<T>(nomTable: 'journal' | 'meta', action: () => Promise<T>): Promise<T> {
  const panne = () => {
    throw new Error('disque plein');
  };
  const crochets = [
    base().table(nomTable).hook('creating'),
    base().table(nomTable).hook('updating'),
  ];
  for (const c of crochets) c.subscribe(panne);
  try {
    return await action();
  } finally {
    for (const c of crochets) c.unsubscribe(panne);
  }
}

beforeEach(viderBase);

describe('enregistrerFiche', () => {
  it('crée, met à jour, ignore un rejeu et la version fournie', async () => {
    const creee = await enregistrer(valeurs);
    expect(creee.id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(creee).toMatchObject({
      version_enregistrement: 1,
      est_exemple: false,
      est_formation: false,
      reste_a_payer: 600,
    });
    expect(creee.cree_le).toHaveLength(24);
    expect(creee.modifie_le).toBe(creee.cree_le);

    const v2 = await enregistrer({
      id: creee.id,
      montant_verse: 1500,
      cree_le: 'x',
      version_enregistrement: 50,
    });
    expect(v2).toMatchObject({
      version_enregistrement: 2,
      cree_le: creee.cree_le,
      code_dossier: 'DOS-1',
      reste_a_payer: 0,
    });

    const v3 = await enregistrer({ id: creee.id, op_uuid: 'op-fixe', observations: 'ok' });
    const rejeu = await enregistrer({ id: creee.id, op_uuid: 'op-fixe', observations: 'rejouée' });
    expect(rejeu).toEqual(v3);
    expect(rejeu.version_enregistrement).toBe(3);

    const journal = await lireJournal();
    expect(journal.map((e) => [e.action, e.cible, e.details, e.utilisateur])).toEqual([
      ['CREATION', `${TABLE}:${creee.id}`, 'version=1', 'amina'],
      ['MODIFICATION', `${TABLE}:${creee.id}`, 'version=2', 'amina'],
      ['MODIFICATION', `${TABLE}:${creee.id}`, 'version=3', 'amina'],
    ]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 3 });
  });

  it('en formation, laisse la pierre tombale et n’écrit aucune entrée', async () => {
    await supprimerFiches(TABLE, ['f-1'], 'amina');
    const fiche = await enregistrer({ ...valeurs, id: 'f-1' }, true);
    expect(fiche.est_formation).toBe(true);
    expect((await lireTombstones()).map((t) => t.id)).toEqual(['f-1']);
    expect((await lireJournal()).map((e) => e.action)).toEqual(['SUPPRESSION_GROUPEE']);

    await enregistrer({ id: 'f-1' });
    expect(await lireTombstones()).toEqual([]);
  });

  it.each(['journal', 'meta'] as const)(
    'une panne d’écriture dans %s ne change rien',
    async (nomTable) => {
      // Fiche présente et pierre tombale gardée (réenregistrée en formation) : chaque étape écrit.
      await enregistrer({ ...valeurs, id: 'p-1' });
      await supprimerFiches(TABLE, ['p-1'], 'amina');
      await enregistrer({ ...valeurs, id: 'p-1' }, true);
      const avant = {
        fiche: await base().table(TABLE).get('p-1'),
        pierres: await lireTombstones(),
        journal: await lireJournal(),
      };

      const modif = await avecPanne(nomTable, () =>
        enregistrerFiche(TABLE, { id: 'p-1', montant_verse: 1 }, 'amina'),
      );
      expect(modif).toEqual({
        ok: false,
        message: expect.stringContaining('Enregistrement non appliqué : '),
      });
      const suppr = await avecPanne(nomTable, () => supprimerFiches(TABLE, ['p-1'], 'amina'));
      expect(suppr.ok).toBe(false);

      expect(await base().table(TABLE).get('p-1')).toEqual(avant.fiche);
      expect(await lireTombstones()).toEqual(avant.pierres);
      expect(await lireJournal()).toEqual(avant.journal);
      expect(avant.pierres).toHaveLength(1);
    },
  );

  it.each([
    ['texte', '3', 4],
    ['texte avec blancs', ' 7 ', 8],
    ['nombre', 3, 4],
    ['texte non numérique', 'trois', 1],
    ['décimal', 2.5, 1],
    ['négatif', -4, 1],
    ['null', null, 1],
  ])('une version stockée en %s (%j) donne la version %i', async (_, stockee, attendue) => {
    await base().table(TABLE).put({ id: 'v-1', op_uuid: 'op-0', version_enregistrement: stockee });
    const fiche = await enregistrer({ id: 'v-1', observations: 'relue' });
    expect(fiche.version_enregistrement).toBe(attendue);
    expect((await lireJournal()).at(-1)?.details).toBe(`version=${attendue}`);
  });

  it('plusieurs fiches d’un coup : une entrée chaînée par fiche écrite, rejeu compris', async () => {
    const r = await enregistrerFiches(
      TABLE,
      [
        { ...valeurs, id: 'l-1', op_uuid: 'op-a' },
        { ...valeurs, code_dossier: 'DOS-2' },
        { id: 'l-1', op_uuid: 'op-a', observations: 'rejouée' },
        { id: 'l-1', observations: 'modifiée' },
      ],
      'amina',
    );
    if (!r.ok) throw new Error(r.message);
    expect(r.fiches.map((f) => f.version_enregistrement)).toEqual([1, 1, 1, 2]);
    expect(r.fiches[2]?.observations).toBeUndefined();
    expect(await base().table(TABLE).count()).toBe(2);
    expect((await lireJournal()).map((e) => [e.action, e.details])).toEqual([
      ['CREATION', 'version=1'],
      ['CREATION', 'version=1'],
      ['MODIFICATION', 'version=2'],
    ]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 3 });
  });
});

describe('garde des tables', () => {
  const proprietaire = { id: 'c-1', identifiant: 'amina', role: 'proprietaire', actif: true };

  it.each(['comptes', 'journal', 'meta', 'parametres', 'formation', 'inconnue', ''])(
    'refuse « %s » aux deux écritures, sans rien écrire',
    async (nomTable) => {
      await base().table('comptes').put(proprietaire);
      const ecrite = await enregistrerFiche(
        nomTable,
        { id: 'c-1', identifiant: 'pirate', role: 'proprietaire', cle: 'structure' },
        'pirate',
      );
      expect(ecrite).toEqual({
        ok: false,
        message: `Écriture refusée : « ${nomTable} » n'est pas une table de module.`,
      });
      const supprimee = await supprimerFiches(nomTable, ['c-1'], 'pirate');
      expect(supprimee.ok).toBe(false);

      expect(await base().table('comptes').toArray()).toEqual([proprietaire]);
      expect(await lireJournal()).toEqual([]);
      expect(await lireTombstones()).toEqual([]);
      expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 0 });
    },
  );

  it('la liste des tables de module suit le catalogue', () => {
    expect(TABLES_MODULES).toEqual(MODULES.map((m) => m.table));
    expect(estTableModule('budget_visa')).toBe(true);
    expect(estTableModule('comptes')).toBe(false);
  });
});

describe('supprimerFiches', () => {
  it('compte les ids donnés, même sans fiche, et journalise une entrée groupée', async () => {
    const fiche = await enregistrer(valeurs);
    expect(await supprimerFiches(TABLE, [fiche.id, 'absent'], 'amina')).toEqual({
      ok: true,
      nb: 2,
    });
    expect(await base().table(TABLE).count()).toBe(0);
    expect((await lireTombstones()).map((t) => [t.table, t.id, t.deleted_by])).toEqual([
      [TABLE, fiche.id, 'amina'],
      [TABLE, 'absent', 'amina'],
    ]);
    const derniere = (await lireJournal()).at(-1);
    expect([derniere?.action, derniere?.cible, derniere?.details]).toEqual([
      'SUPPRESSION_GROUPEE',
      TABLE,
      'nb=2',
    ]);
    expect(await supprimerFiches(TABLE, [], 'amina')).toEqual({ ok: true, nb: 0 });
    expect(await lireJournal()).toHaveLength(2);
  });
});

describe('formulaire du propriétaire ouvert sur une version', () => {
  it('une version plus récente stockée entre-temps est un conflit, rien n’est écrit', async () => {
    const ouverte = await enregistrer(valeurs);
    // Une écriture de l'équipe passe pendant que le formulaire est ouvert.
    await enregistrer({ ...valeurs, id: ouverte.id, numero_formulaire: 'AWA-2' });
    const r = await enregistrerFicheSurVersion(
      TABLE,
      { ...valeurs, id: ouverte.id, numero_formulaire: 'ANCIEN' },
      'proprietaire',
      1,
    );
    expect(r).toMatchObject({
      ok: false,
      conflit: { id: ouverte.id, version_enregistrement: 2, numero_formulaire: 'AWA-2' },
    });
    expect((await base().table(TABLE).get(ouverte.id))?.numero_formulaire).toBe('AWA-2');

    const suite = await enregistrerFicheSurVersion(
      TABLE,
      { ...valeurs, id: ouverte.id, numero_formulaire: 'NOUVEAU' },
      'proprietaire',
      2,
    );
    expect(suite).toMatchObject({ ok: true, fiche: { version_enregistrement: 3 } });
  });
});

describe('entrées du journal des fiches', () => {
  it('nomment code et module, gardent les valeurs remplacées, et la chaîne reste vérifiable', async () => {
    const creee = await enregistrer({ ...valeurs, numero_formulaire: 'A-1' });
    await enregistrer({ ...valeurs, id: creee.id, numero_formulaire: 'B-2', montant_verse: 1000 });
    await supprimerFiches(TABLE, [creee.id], 'paul');
    const [creation, modification, suppression] = await lireJournal();
    expect(creation).toMatchObject({
      action: 'CREATION',
      code: 'DOS-1',
      module: 'Demandes de visa et consulats',
      modifications: { numero_formulaire: { apres: 'A-1' } },
    });
    expect(modification?.modifications).toEqual({
      numero_formulaire: { avant: 'A-1', apres: 'B-2' },
      montant_verse: { avant: 400, apres: 1000 },
      reste_a_payer: { avant: 600, apres: 0 },
    });
    expect(suppression).toMatchObject({ action: 'SUPPRESSION_GROUPEE', code: 'DOS-1' });
    expect(await verifierJournal()).toMatchObject({ ok: true, intact: true });
  });
});
