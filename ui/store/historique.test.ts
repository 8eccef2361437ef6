import 'fake-indexeddb/auto';
import { beforeEach, expect, it } from 'vitest';
import { viderBase } from './essai-base';
import { enregistrerFiche } from './fiches';
import { champsApres, lireHistoriqueFiche } from './historique';

beforeEach(viderBase);

it('rend l’état des champs après chaque écriture de la fiche', async () => {
  const ecrire = async (v: Record<string, unknown>, auteur: string) => {
    const r = await enregistrerFiche('demandes_visa', v, auteur);
    if (!r.ok) throw new Error(r.message);
    return r.fiche;
  };
  const v1 = await ecrire({ code_dossier: 'DOS-1', numero_formulaire: 'A' }, 'proprietaire');
  await ecrire({ id: v1.id, code_dossier: 'DOS-1', numero_formulaire: 'B' }, 'awa');
  const v3 = await ecrire(
    { id: v1.id, code_dossier: 'DOS-1', numero_formulaire: 'C', observations: 'vu' },
    'paul',
  );
  const historique = await lireHistoriqueFiche('demandes_visa', v1.id);
  expect(historique.map((e) => e.utilisateur)).toEqual(['proprietaire', 'awa', 'paul']);
  expect(champsApres(v3, historique, 0)).toMatchObject({
    numero_formulaire: 'A',
    observations: '',
  });
  expect(champsApres(v3, historique, 1)).toMatchObject({
    numero_formulaire: 'B',
    observations: '',
  });
  expect(champsApres(v3, historique, 2)).toMatchObject({
    numero_formulaire: 'C',
    observations: 'vu',
  });
});
