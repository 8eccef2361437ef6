import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { base } from './base';
import { viderBase } from './essai-base';
import { EMPREINTE_INITIALE, ajouterJournal, lireJournal, type EntreeJournal } from './journal';
import { messageVerification, verifierJournal } from './verification-journal';

beforeEach(viderBase);
afterEach(() => vi.useRealTimers());

const modifier = (id: string, champs: Partial<EntreeJournal>) => base().journal.update(id, champs);

async function remplir(n: number): Promise<void> {
  for (let i = 0; i < n; i += 1)
    await ajouterJournal('amina', 'MAJ_PARAMETRES', 'structure', `n°${i}`);
}

describe('journal chaîné', () => {
  it('chaîne les entrées depuis 64 zéros avec une empreinte SHA-256 du texte chaîné', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-11-20T08:00:00.000Z'));
    const premiere = await ajouterJournal(
      'proprietaire',
      'INITIALISATION',
      'appareil_maitre',
      'Mon Entreprise',
    );
    const seconde = await ajouterJournal(
      'proprietaire',
      'MAJ_PARAMETRES',
      'structure',
      'Mon Entreprise',
    );
    expect(premiere.hash_precedent).toBe(EMPREINTE_INITIALE);
    expect(premiere.horodatage).toBe('2026-11-20T08:00:00.000Z');
    // SHA-256 de « 000…0|2026-11-20T08:00:00.000Z|proprietaire|INITIALISATION|appareil_maitre|Mon Entreprise »
    expect(premiere.hash_courant).toBe(
      '20f2080a07f430d9bab4b67f2abe6a27b1a69ebacb31bf418f5ba24bf2392816',
    );
    expect(seconde.hash_precedent).toBe(premiere.hash_courant);
  });

  it('reste intact quand beaucoup d’entrées partagent la milliseconde ou que l’horloge recule', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-11-20T08:00:00.000Z'));
    await remplir(60);
    vi.setSystemTime(new Date('2026-11-20T07:00:00.000Z'));
    await remplir(3);
    // Le recul est signalé entre la 60e et la 61e entrée, sans casser la chaîne.
    expect(await verifierJournal()).toEqual({
      ok: true,
      intact: true,
      total: 63,
      reculsHorloge: [60],
    });
    const tout = await lireJournal();
    expect(tout.slice(-2).map((e) => e.details)).toEqual(['n°1', 'n°2']);
  });

  it.each([
    [
      'details modifiés',
      (ids: string[]) => modifier(ids[3]!, { details: 'n°X' }),
      { total: 6, index: 3 },
    ],
    [
      'casse changée',
      (ids: string[]) => modifier(ids[0]!, { utilisateur: 'Amina' }),
      { total: 6, index: 0 },
    ],
    ['entrée supprimée', (ids: string[]) => base().journal.delete(ids[2]!), { total: 5, index: 2 }],
  ])('%s : anomalie à la bonne position', async (_cas, alterer, { total, index }) => {
    await remplir(6);
    await alterer((await lireJournal()).map((e) => e.id));
    expect(await verifierJournal()).toMatchObject({
      ok: true,
      intact: false,
      total,
      anomalieIndex: index,
    });
  });

  it.each([
    [{ intact: true, total: 4 }, 'Chaîne SHA-256 intacte (4 entrées).', 'succes'],
    [
      { intact: true, total: 4, reculsHorloge: [2] },
      "Chaîne SHA-256 intacte (4 entrées). Horloge reculée entre l'entrée 2 et 3.",
      'alerte',
    ],
    [
      {
        intact: false,
        total: 9,
        anomalieIndex: 5,
        anomalie: { id: 'e6' } as EntreeJournal,
        reculsHorloge: [1, 2, 3, 4, 6, 7, 8],
      },
      "Anomalie e6 au rang 6. Horloge reculée entre l'entrée 1 et 2 ; Horloge reculée " +
        "entre l'entrée 2 et 3 ; Horloge reculée entre l'entrée 3 et 4 ; Horloge reculée entre " +
        "l'entrée 4 et 5 ; Horloge reculée entre l'entrée 6 et 7 (et 2 autres).",
      'erreur',
    ],
  ] as const)('message de vérification %j', (verification, texte, ton) => {
    const decrire = (e: EntreeJournal, i: number) => `Anomalie ${e.id} au rang ${i + 1}.`;
    expect(messageVerification({ ok: true, ...verification }, decrire)).toEqual({ texte, ton });
  });

  it('un journal vide est intact', async () => {
    expect(await verifierJournal()).toEqual({ ok: true, intact: true, total: 0 });
  });
});
