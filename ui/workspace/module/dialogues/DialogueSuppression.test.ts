import { describe, expect, it } from 'vitest';
import { libelleSelection } from './DialogueSuppression';

const FICHES = [
  { id: 'a', code_rdv: 'RDV-KRN-201' },
  { id: 'b', code_rdv: 'RDV-KRN-202' },
];

describe('libellé d’une sélection à supprimer', () => {
  it.each([
    ['une fiche : son code', ['b'], 'RDV-KRN-202'],
    ['plusieurs : leur nombre', ['a', 'b'], '2 élément(s) sélectionné(s)'],
    ['fiche introuvable : le nombre', ['z'], '1 élément(s) sélectionné(s)'],
  ])('%s', (_, ids, attendu) => {
    expect(libelleSelection(ids, FICHES)).toBe(attendu);
  });
});
