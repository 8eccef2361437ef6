import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { MODULES } from '../core/catalogue';
import { viderBase } from './essai-base';
import { effacerExemples, genererExemples } from './exemples';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireJournal } from './journal';
import { verifierJournal } from './verification-journal';
import type { Fiche } from './metadonnees';
import { ecrireEnregistrement, lireEnregistrement, lireTable } from './tables';

beforeEach(viderBase);

async function toutesLesFiches(): Promise<Fiche[]> {
  return (await Promise.all(MODULES.map((m) => lireTable<Fiche>(m.table)))).flat();
}

describe('exemples', () => {
  it('génère 15 fiches complètes une seule fois, puis 0', async () => {
    expect(await genererExemples('amina')).toEqual({ ok: true, nb: 15 });
    const fiches = await toutesLesFiches();
    expect(fiches.map((f) => f.id).sort()).toEqual(
      MODULES.flatMap((m) => [1, 2, 3].map((n) => `ex-${m.id}-${n}`)),
    );
    expect(new Set(fiches.map((f) => f.cree_le)).size).toBe(1);
    expect(
      fiches.every((f) => f.est_exemple && !f.est_formation && f.op_uuid === `op-${f.id}`),
    ).toBe(true);
    expect((await lireEnregistrement('demandes_visa', 'ex-module1-3'))?.reste_a_payer).toBe(50000);
    expect((await lireEnregistrement('depart_logistique', 'ex-module4-1'))?.reste_a_payer).toBe(
      660000,
    );

    expect(await genererExemples('amina')).toEqual({ ok: true, nb: 0 });
    expect((await lireJournal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ['GENERATION_EXEMPLES', 'tous_modules', 'nb=15'],
      ['GENERATION_EXEMPLES', 'tous_modules', 'nb=0'],
    ]);
  });

  it('recrée seulement l’exemple supprimé, en version 1', async () => {
    await genererExemples('amina');
    await supprimerFiches('pieces_antirefus', ['ex-module2-1'], 'amina');
    expect(await genererExemples('amina')).toEqual({ ok: true, nb: 1 });
    expect(
      (await lireEnregistrement('pieces_antirefus', 'ex-module2-1'))?.version_enregistrement,
    ).toBe(1);
  });

  it('l’effacement épargne les exemples modifiés et les fiches réelles', async () => {
    await genererExemples('amina');
    await enregistrerFiche(
      'demandes_visa',
      { id: 'ex-module1-1', est_exemple: false, duree_jours: 30 },
      'amina',
    );
    await ecrireEnregistrement('budget_visa', { id: 'ex-module5-9', designation: 'réelle' });
    expect(await effacerExemples('amina')).toEqual({ ok: true, nb: 14 });
    expect((await toutesLesFiches()).map((f) => f.id).sort()).toEqual([
      'ex-module1-1',
      'ex-module5-9',
    ]);
    expect((await lireJournal()).at(-1)?.details).toBe('nb=14');
  });

  it('deux générations, puis deux effacements simultanés ne comptent chacun qu’une fois', async () => {
    const generations = await Promise.all([genererExemples('amina'), genererExemples('yann')]);
    expect(generations.map((r) => (r.ok ? r.nb : r.message)).sort()).toEqual([0, 15]);
    expect(await toutesLesFiches()).toHaveLength(15);
    const effacements = await Promise.all([effacerExemples('amina'), effacerExemples('yann')]);
    expect(effacements.map((r) => (r.ok ? r.nb : r.message)).sort()).toEqual([0, 15]);
    expect((await lireJournal()).map((e) => e.details).sort()).toEqual([
      'nb=0',
      'nb=0',
      'nb=15',
      'nb=15',
    ]);
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 4 });
  });
});
