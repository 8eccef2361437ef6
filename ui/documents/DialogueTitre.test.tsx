// @vitest-environment jsdom
// Le titre dont le nom porte des caractères sans police l'annonce avant « Télécharger en PDF
// officiel », comme le visualiseur.
import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { absentsTitre, DialogueTitre } from './DialogueTitre';
import type { DonneesTitre } from './titres';

afterEach(cleanup);

function titre(apprenant: string): DonneesTitre {
  return {
    typeTitre: 'diplome',
    apprenant,
    dateReussite: '01/02/2027',
    dateDelivrance: '01/02/2027',
    reference: 'DIPL-KRN-1234',
  };
}

describe('titre et caractères absents', { timeout: 60_000 }, () => {
  it('nom chinois annoncé ; nom arabe et émoji (dessinés) sans avis', async () => {
    const ouvrir = (nom: string) =>
      render(
        <DialogueTitre titre={titre(nom)} surFermer={() => undefined} afficher={() => undefined} />,
      );
    ouvrir('王伟');
    const alerte = await screen.findByRole('alert', {}, { timeout: 30_000 });
    expect(alerte.textContent).toBe(
      'Caractères que le PDF ne peut pas dessiner (absents du fichier enregistré) : 王 伟',
    );
    expect(await absentsTitre(titre('Fatima Zahra فاطمة 😀'))).toEqual([]);
  });
});
