import { describe, expect, it, vi } from 'vitest';
import type { Compte } from './compte';
import { MESSAGES_CONNEXION, verifierConnexion } from './verification-connexion';

// Empreinte factice et lisible : le contrôle ne dépend que de l'égalité des textes.
const hacher = async (secret: string, sel: string) => `${sel}:${secret}`.padEnd(64, '0');

function compte(id: string, identifiant: string, pin: string, actif = true): Compte {
  return {
    id,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identifiant,
    role: 'proprietaire',
    sel_hex: `sel${id}`,
    pin_hash_hex: `sel${id}:${pin}`.padEnd(64, '0'),
    actif,
    cree_le: '2026-01-01T00:00:00.000Z',
  };
}

const COMPTES = [
  compte('1', 'Amina', '111111'),
  compte('2', 'bruno', '222222', false),
  compte('3', 'AMINA', '333333'),
];

describe('contrôle de connexion', () => {
  it.each([
    ['   ', '111111', MESSAGES_CONNEXION.identifiantVide, false],
    ['amina', '11111', MESSAGES_CONNEXION.pinFormat, false],
    ['amina', '11111a', MESSAGES_CONNEXION.pinFormat, false],
    ['zoe', '111111', MESSAGES_CONNEXION.introuvable, false],
    ['Bruno', '222222', MESSAGES_CONNEXION.revoque, false],
    ['amina', '333333', MESSAGES_CONNEXION.pinIncorrect, true],
  ])('« %s » / « %s » → %s', async (identifiant, pin, message, viderPin) => {
    expect(await verifierConnexion(COMPTES, identifiant, pin, hacher)).toEqual({
      ok: false,
      message,
      viderPin,
    });
  });

  it('trouve le premier compte quelle que soit la casse, et ne calcule rien pour un PIN mal formé', async () => {
    const espion = vi.fn(hacher);
    const r = await verifierConnexion(COMPTES, ' aMiNa ', '111111', espion);
    expect(r.ok && r.compte.id).toBe('1');
    await verifierConnexion(COMPTES, 'amina', '12345', espion);
    expect(espion).toHaveBeenCalledTimes(1);
  });

  it('rapporte un calcul impossible sans le prendre pour un succès', async () => {
    const r = await verifierConnexion(COMPTES, 'amina', '111111', () =>
      Promise.reject(new Error('sel illisible')),
    );
    expect(r).toEqual({
      ok: false,
      message: 'Vérification du code PIN impossible : sel illisible',
      viderPin: true,
    });
  });
});
