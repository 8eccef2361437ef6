import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { ecrireEnregistrement, lireEnregistrement } from '../store/tables';
import { lignesComparaison } from './comparaison';
import type { EntreeConflit } from './conflits';
import { fiche } from './essai-sync';
import { resoudreConflitLocal } from './resolution';

const T = 'demandes_visa';

beforeEach(viderBase);

describe('résolution d’un conflit de paquet', () => {
  it.each([
    [
      '4 contre 4, version locale gardée',
      4,
      4,
      'local',
      5,
      'CONFLIT_RESOLU_LOCAL',
      'version locale conservée',
    ],
    [
      '6 local contre 4 distant, distante prise',
      6,
      4,
      'distant',
      7,
      'CONFLIT_RESOLU_DISTANT',
      'version distante appliquée',
    ],
  ] as const)('%s', async (_cas, vLocal, vDistant, choix, attendue, action, issue) => {
    const entree: EntreeConflit = {
      table: T,
      id: '0123456789abcdef',
      local: fiche('0123456789abcdef', vLocal, { code_dossier: 'ICI' }),
      distant: fiche('0123456789abcdef', vDistant, { code_dossier: 'LÀ-BAS' }),
      source: 'paquet',
    };
    await ecrireEnregistrement(T, entree.local);
    const r = await resoudreConflitLocal(entree, choix, 'amina');
    expect(r).toEqual({ ok: true, message: `Conflit résolu sur 0123456789 (${issue}).` });
    const ecrite = await lireEnregistrement(T, entree.id);
    const choisie = choix === 'local' ? entree.local : entree.distant;
    expect(ecrite).toMatchObject({
      code_dossier: choisie.code_dossier,
      version_enregistrement: attendue,
      cree_le: choisie.cree_le,
    });
    expect(ecrite?.op_uuid).not.toBe(choisie.op_uuid);
    expect(ecrite?.modifie_le).not.toBe(choisie.modifie_le);
    expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual(
      [['amina', action, `${T}:${entree.id}`, `version=${attendue}`]],
    );
    // L'historique de la fiche garde ce que la version choisie a remplacé.
    const [note] = await lireJournal();
    expect(note?.modifications?.code_dossier).toEqual(
      choix === 'local' ? undefined : { avant: 'ICI', apres: 'LÀ-BAS' },
    );
  });
});

describe('tableau de comparaison', () => {
  it('masque les métadonnées, libelle par le catalogue, « — » pour un membre absent, surligne les écarts', () => {
    const local = fiche('a', 2, { code_dossier: 'X', statut: 'Dépôt' });
    const distant = {
      ...fiche('a', 2, { statut: 'Dépôt', code_dossier: 'X' }),
      inconnu: null,
      observations: 'ok',
    };
    expect(lignesComparaison(T, { ...local, modifie_le: 'autre' }, distant)).toEqual([
      { cle: 'code_dossier', libelle: 'Code dossier', local: 'X', distant: 'X', differe: false },
      {
        cle: 'statut',
        libelle: expect.any(String),
        local: 'Dépôt',
        distant: 'Dépôt',
        differe: false,
      },
      { cle: 'inconnu', libelle: 'inconnu', local: '—', distant: '—', differe: false },
      {
        cle: 'observations',
        libelle: expect.any(String),
        local: '—',
        distant: 'ok',
        differe: true,
      },
    ]);
  });
});
