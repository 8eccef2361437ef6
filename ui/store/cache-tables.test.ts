import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base } from './base';
import { compterEnCache, lireFichesEnCache, rafraichirCache } from './cache-tables';
import { viderBase } from './essai-base';
import { effacerExemples, genererExemples } from './exemples';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { ecrireEnregistrement, ecrireEnregistrements, lireTable, table } from './tables';
import { appliquerTombstones } from './tombstones';

const TABLE = 'demandes_visa';
const AUTRE = 'pieces_antirefus';

async function enregistrer(id: string, code: string, t = TABLE) {
  const r = await enregistrerFiche(t, { id, code_dossier: code, code_piece: code }, 'amina');
  if (!r.ok) throw new Error(r.message);
  return r.fiche;
}

// Fait échouer la transaction d'enregistrerFiche après l'écriture de la fiche, au journal.
async function avecJournalEnPanne<T>(action: () => Promise<T>): Promise<T> {
  const panne = () => {
    throw new Error('disque plein');
  };
  const crochet = base().journal.hook('creating');
  crochet.subscribe(panne);
  try {
    return await action();
  } finally {
    crochet.unsubscribe(panne);
  }
}

const lot = (n: number, prefixe: string) =>
  Array.from({ length: n }, (_, i) => ({
    id: `${prefixe}-${String(i).padStart(3, '0')}`,
    code_dossier: `${prefixe}${i}`,
    est_formation: false,
  }));

// Filtre compté une fois chargée la copie : son nombre suit ensuite chaque écriture.
const horsExemples = (f: { est_exemple?: unknown }) => f.est_exemple !== true;

/** La copie mémoire et le magasin lu directement, pour les deux tables touchées. */
async function copieEtMagasin(t: string) {
  return { copie: await lireTable(t), magasin: await table(t).toArray() };
}

beforeEach(async () => {
  await viderBase();
  await enregistrer('b', 'B');
  await enregistrer('d', 'D');
  // La copie est chargée avant les écritures de chaque scénario.
  await lireTable(TABLE);
  await lireTable(AUTRE);
  compterEnCache(TABLE, horsExemples);
  compterEnCache(AUTRE, horsExemples);
});

describe('copie mémoire des tables de modules', () => {
  it.each<[string, () => Promise<unknown>]>([
    [
      'création avant, entre et après les clés existantes',
      async () => {
        await enregistrer('a', 'A');
        await enregistrer('c', 'C');
        await enregistrer('e', 'E');
      },
    ],
    [
      'modification, puis rejeu du même op_uuid',
      async () => {
        const f = await enregistrer('b', 'B2');
        await enregistrerFiche(TABLE, { ...f, code_dossier: 'ignoré' }, 'amina');
      },
    ],
    [
      'suppression groupée, ids absents compris',
      () => supprimerFiches(TABLE, ['b', 'zz'], 'amina'),
    ],
    [
      'génération puis effacement des exemples',
      async () => {
        await genererExemples('amina');
        await enregistrer('ex-module1-1', 'exemple modifié');
        await effacerExemples('amina');
      },
    ],
    ['génération des exemples seule', () => genererExemples('amina')],
    [
      'pierres tombales reçues',
      () =>
        appliquerTombstones(
          [
            { table: TABLE, id: 'd' },
            { table: AUTRE, id: 'x' },
          ],
          'amina',
        ),
    ],
    [
      'import en masse (au-delà du seuil de reconstruction) puis écritures unitaires',
      async () => {
        await ecrireEnregistrements(TABLE, lot(150, 'imp'));
        await ecrireEnregistrement(TABLE, { id: 'imp-007', code_dossier: 'remplacé' });
        await ecrireEnregistrements(TABLE, lot(3, 'petit'));
      },
    ],
    [
      'restauration : table vidée puis remplie dans une transaction',
      () => {
        const db = base();
        return db.transaction('rw', db.table(TABLE), async () => {
          await db.table(TABLE).clear();
          await db.table(TABLE).bulkPut(lot(80, 'rest'));
        });
      },
    ],
    [
      'suppression par intervalle : la table est relue',
      () => table(TABLE).where('id').between('a', 'c').delete(),
    ],
    [
      'transaction en échec : rien ne change',
      () =>
        avecJournalEnPanne(() => enregistrerFiche(TABLE, { id: 'c', code_dossier: 'non' }, 'x')),
    ],
    [
      'transaction en échec au milieu de bonnes écritures',
      async () => {
        await enregistrer('a', 'A');
        await avecJournalEnPanne(() =>
          enregistrerFiche(TABLE, { id: 'b', code_dossier: 'non' }, 'x'),
        );
        await supprimerFiches(TABLE, ['d'], 'amina');
      },
    ],
    [
      'lecture à froid pendant une écriture',
      async () => {
        rafraichirCache(TABLE);
        await Promise.all([lireTable(TABLE), enregistrer('c', 'C'), lireTable(TABLE)]);
      },
    ],
  ])('%s', async (_cas, ecritures) => {
    await ecritures().catch(() => undefined);
    for (const t of [TABLE, AUTRE]) {
      const { copie, magasin } = await copieEtMagasin(t);
      expect(copie).toEqual(magasin);
      expect(compterEnCache(t, horsExemples)).toBe(magasin.filter(horsExemples).length);
      expect(lireFichesEnCache(t, [...magasin.map((f) => f.id as string), 'absente'])).toEqual([
        ...magasin,
        undefined,
      ]);
    }
  });

  it('la transaction en échec laisse la copie telle quelle, sans la fiche', async () => {
    const avant = await lireTable(TABLE);
    const r = await avecJournalEnPanne(() =>
      enregistrerFiche(TABLE, { id: 'c', code_dossier: 'jamais écrit' }, 'amina'),
    );
    expect(r.ok).toBe(false);
    expect(await lireTable(TABLE)).toEqual(avant);
    expect((await lireTable(TABLE)).map((f) => f.id)).toEqual(['b', 'd']);
  });

  it('ne lit le magasin qu’une fois, et protège la copie des modifications des écrans', async () => {
    let lectures = 0;
    const lire = table(TABLE).toArray.bind(table(TABLE));
    const compteur = () => {
      lectures += 1;
      return lire();
    };
    rafraichirCache(TABLE);
    const { lireTableEnCache } = await import('./cache-tables');
    await Promise.all([lireTableEnCache(TABLE, compteur), lireTableEnCache(TABLE, compteur)]);
    await lireTableEnCache(TABLE, compteur);
    expect(lectures).toBe(1);

    const [fiche] = await lireTable(TABLE);
    expect(() => {
      (fiche as Record<string, unknown>).code_dossier = 'modifié à la main';
    }).toThrow(TypeError);
    // L'objet confié à l'écriture reste à l'appelant : le modifier ensuite ne touche pas la copie.
    const valeurs = { id: 'c', code_dossier: 'C' };
    await ecrireEnregistrement(TABLE, valeurs);
    valeurs.code_dossier = 'changé après coup';
    expect((await lireTable(TABLE)).find((f) => f.id === 'c')?.code_dossier).toBe('C');
  });
});
