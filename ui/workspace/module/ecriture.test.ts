import { describe, expect, it, vi } from 'vitest';
import { moduleParId } from '../../core/catalogue';
import type { EcritureDistante, ResultatEcritureDistante } from '../../core/contrat';
import { enregistrerValeurs, supprimerIds, type ContexteEcriture } from './ecriture';

function collaborateur(reponses: ResultatEcritureDistante[]) {
  const envoyees: EcritureDistante[] = [];
  const envoyerEcriture = vi.fn(async (e: EcritureDistante) => {
    envoyees.push(e);
    return reponses.shift() ?? { ok: true, message: '' };
  });
  const ctx: ContexteEcriture = {
    module: moduleParId('module1'),
    identifiant: 'eli',
    modeFormation: false,
    envoyerEcriture,
  };
  return { ctx, envoyees };
}

describe('écritures d’un collaborateur', () => {
  it.each([
    [
      'acceptée',
      { ok: true, message: '', record: { id: 'x', code_dossier: 'D' } },
      { ok: true, fiche: { id: 'x', code_dossier: 'D' } },
    ],
    [
      'hors ligne',
      { ok: false, horsLigne: true, message: '' },
      {
        ok: true,
        message:
          'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.',
      },
    ],
    [
      'conflit',
      { ok: false, conflit: { id: 'x' }, message: '' },
      {
        ok: false,
        conflit: true,
        message: 'Conflit détecté : choisissez la version dans la fenêtre de résolution.',
      },
    ],
    [
      'refusée',
      { ok: false, message: '' },
      { ok: false, message: "Enregistrement refusé par l'appareil maître." },
    ],
    [
      'refusée avec motif',
      { ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' },
      { ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' },
    ],
  ])('réponse %s', async (_, reponse, attendu) => {
    const { ctx } = collaborateur([reponse as ResultatEcritureDistante]);
    expect(await enregistrerValeurs(ctx, { code_dossier: 'D' })).toMatchObject(attendu);
  });

  it('une modification part avec la version de départ et la version suivante', async () => {
    const { ctx, envoyees } = collaborateur([]);
    await enregistrerValeurs(ctx, { code_dossier: 'D' }, { id: 'f-1', version: 3 });
    expect(envoyees[0]).toMatchObject({
      type: 'upsert',
      table: 'demandes_visa',
      id: 'f-1',
      baseVersion: 3,
      record: { id: 'f-1', version_enregistrement: 4, est_formation: false },
    });
    await enregistrerValeurs(ctx, { code_dossier: 'E' });
    expect(envoyees[1]!.baseVersion).toBeUndefined();
    expect(envoyees[1]!.record).toMatchObject({ version_enregistrement: 1 });
  });

  it('suppression : une écriture par id, arrêt au premier refus, hors ligne accepté', async () => {
    const { ctx, envoyees } = collaborateur([
      { ok: false, horsLigne: true, message: '' },
      { ok: false, message: '' },
      { ok: true, message: '' },
    ]);
    expect(await supprimerIds(ctx, ['a', 'b', 'c'])).toEqual({
      ok: false,
      message: "Suppression refusée par l'appareil maître.",
    });
    expect(envoyees.map((e) => [e.type, e.id])).toEqual([
      ['delete', 'a'],
      ['delete', 'b'],
    ]);
  });
});
