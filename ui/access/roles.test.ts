import { describe, expect, it } from 'vitest';
import { drapeauxPourRole, libelleRole } from './roles';

describe('drapeaux de capacité', () => {
  // écrire, supprimer, équipe, paramètres, audit
  it.each([
    ['proprietaire', [1, 1, 1, 1, 1], 'Propriétaire'],
    ['gestionnaire', [1, 1, 0, 0, 1], 'Gestionnaire'],
    ['operateur', [1, 0, 0, 0, 0], 'Opérateur'],
    ['lecteur', [0, 0, 0, 0, 0], 'Lecteur'],
    ['administrateur', [0, 0, 0, 0, 0], 'Lecteur'],
    ['Proprietaire', [0, 0, 0, 0, 0], 'Lecteur'],
    ['toString', [0, 0, 0, 0, 0], 'Lecteur'],
    [undefined, [0, 0, 0, 0, 0], 'Lecteur'],
  ])('%s', (role, attendus, libelle) => {
    const d = drapeauxPourRole(role);
    expect(
      [
        d.peutEcrire,
        d.peutSupprimer,
        d.peutGererEquipe,
        d.peutGererParametres,
        d.peutVoirAudit,
      ].map(Number),
    ).toEqual(attendus);
    expect(libelleRole(role)).toBe(libelle);
  });

  it('éteint équipe, paramètres et audit sur un collaborateur, même propriétaire', () => {
    expect(drapeauxPourRole('proprietaire', true)).toEqual({
      peutEcrire: true,
      peutSupprimer: true,
      peutGererEquipe: false,
      peutGererParametres: false,
      peutVoirAudit: false,
    });
  });
});
