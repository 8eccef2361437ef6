import { describe, expect, it } from 'vitest';
import type { Compte } from './compte';
import { deciderDemarrage, RAISON_DEMARRAGE } from './decision-demarrage';

function compte(id: string, actif = true, role = 'operateur'): Compte {
  return {
    id,
    identifiant: `c${id}`,
    nom_affiche: `c${id}`,
    nom_complet: `c${id}`,
    role,
    sel_hex: '00',
    pin_hash_hex: '00',
    actif,
    cree_le: '2026-01-01T00:00:00.000Z',
  };
}

const COMPTES = [compte('1'), compte('2', false), compte('3')];

describe('décision de démarrage', () => {
  it.each([
    ['aucun compte', [], null, { type: 'configuration' }],
    ['aucun compte, données attendues', [], null, { type: 'recuperation' }, true],
    [
      'comptes présents, données attendues',
      COMPTES,
      '3',
      { type: 'connecte', compte: COMPTES[2] },
      true,
    ],
    ['session valide', COMPTES, '3', { type: 'connecte', compte: COMPTES[2] }],
    [
      'session sur compte révoqué',
      COMPTES,
      '2',
      { type: 'verrouille', compte: COMPTES[0], raison: RAISON_DEMARRAGE },
    ],
    [
      'session inconnue',
      COMPTES,
      '9',
      { type: 'verrouille', compte: COMPTES[0], raison: RAISON_DEMARRAGE },
    ],
    [
      'pas de session',
      COMPTES,
      null,
      { type: 'verrouille', compte: COMPTES[0], raison: RAISON_DEMARRAGE },
    ],
  ] as [string, Compte[], string | null, object, boolean?][])(
    '%s',
    (_cas, comptes, uid, attendu, donneesAttendues) => {
      expect(deciderDemarrage(comptes, uid, null, donneesAttendues)).toEqual(attendu);
    },
  );

  // Collaboratrice stockée d'abord, propriétaire ensuite : rechargement pendant le verrou.
  const EQUIPE = [compte('c'), compte('p', true, 'proprietaire'), compte('r', false)];
  it.each([
    ['dernier compte connecté', 'c', 'c'],
    ['sans dernier compte, le propriétaire', null, 'p'],
    ['dernier compte révoqué depuis, le propriétaire', 'r', 'p'],
  ])('verrou après rechargement : %s', (_cas, dernier, attendu) => {
    expect(deciderDemarrage(EQUIPE, null, dernier)).toMatchObject({
      type: 'verrouille',
      compte: { id: attendu },
    });
  });
});
