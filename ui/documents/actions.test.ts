// Export direct (sans visualiseur) d'un document où manquent des caractères : la question est
// posée avant l'enregistrement, avec le véritable écrivain.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { STRUCTURE_DEFAUT } from '../core/structure';
import { exporterPdf } from './actions';
import type { DonneesDocument } from './donnees';

const enregistrer = vi.hoisted(() => vi.fn());
vi.mock('../core/hote', async (original) => ({
  ...(await original<typeof import('../core/hote')>()),
  enregistrerFichier: enregistrer,
}));

beforeEach(() => {
  enregistrer.mockReset();
  enregistrer.mockResolvedValue({ ok: true, chemin: '/d/x.pdf', message: 'Fichier enregistré' });
});

function liste(nom: string): DonneesDocument {
  return {
    titre: 'Sélection',
    dateDocument: '14/03/2027',
    structure: { ...STRUCTURE_DEFAUT },
    entetes: ['Nom'],
    lignes: [[nom]],
    signable: false,
    orientation: 'portrait',
    type: 'liste',
  };
}

describe('export direct et caractères absents', { timeout: 60_000 }, () => {
  it.each([
    ['refus : rien n’est enregistré', '王伟', false, ['王', '伟'], 'Export PDF annulé.'],
    [
      'accord : enregistré',
      '王伟',
      true,
      ['王', '伟'],
      'Fichier enregistré (Portrait (A4 vertical))',
    ],
    [
      'rien d’absent : aucune question',
      'Awa فاطمة 😀',
      true,
      null,
      'Fichier enregistré (Portrait (A4 vertical))',
    ],
  ] as const)('%s', async (_cas, nom, reponse, demande, message) => {
    const confirmer = vi.fn(async () => reponse);
    const r = await exporterPdf(liste(nom), 'x.pdf', { confirmerAbsents: confirmer });
    if (demande) expect(confirmer).toHaveBeenCalledWith(expect.arrayContaining([...demande]));
    else expect(confirmer).not.toHaveBeenCalled();
    expect(enregistrer).toHaveBeenCalledTimes(reponse ? 1 : 0);
    expect(r.message).toBe(message);
  });
});
