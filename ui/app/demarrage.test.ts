import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MODULES } from '../core/catalogue';
import type { RepereDonnees } from '../core/hote';
import { viderBase } from '../store/essai-base';
import { ecrireValeur, table } from '../store/tables';
import { fusionnerStructure } from '../core/structure';
import { demarrerPrincipal } from './demarrage';
import { etatInitial } from './etat';

beforeEach(viderBase);

describe('préfixe WhatsApp au démarrage', () => {
  it.each([
    [undefined, '+242 '],
    [{ paysCode: 'GA' }, '+241 '],
    [{ paysCode: 'CD' }, '+243 '],
    [{ paysCode: 'ZZ' }, '+242 '],
  ])('paramètres stockés %j : %j', async (stockee, prefixe) => {
    if (stockee) await ecrireValeur('parametres', 'structure', fusionnerStructure(stockee));
    expect((await demarrerPrincipal()).prefixeWhatsapp).toBe(prefixe);
  });

  it('vaut « +242 » avant le démarrage', () => {
    expect(etatInitial().prefixeWhatsapp).toBe('+242 ');
  });
});

describe('récupération au démarrage', () => {
  const repere: RepereDonnees = {
    organisation: 'Cabinet Visa',
    mis_en_service_le: '2026-03-01T08:00:00.000Z',
    compteurs: { module1: 11 },
  };
  // Hôte simulé : seul le repère répond, les autres commandes rejettent comme un pont sans elles.
  const hote = (lu: RepereDonnees | null) =>
    vi.stubGlobal('window', {
      __TOLVEX__: {
        invoke: async (nom: string) => {
          if (nom !== 'lire_repere_donnees') throw new Error(`Commande inconnue : « ${nom} »`);
          return { dossier: '/home/u/.local/share/com.tolvex.orsenne', repere: lu };
        },
      },
    });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['repère et magasin vide : écran de récupération', repere, false, true],
    ['sans repère : première configuration', null, false, false],
    ['fiches restaurées sans compte : configuration', repere, true, false],
  ])('%s', async (_cas, lu, fiches, recuperation) => {
    hote(lu);
    if (fiches) await table(MODULES[0]!.table).put({ id: 'f1', est_formation: false });
    const etat = await demarrerPrincipal();
    expect(etat.compte).toBeNull();
    expect(etat.recuperation).toEqual(
      recuperation ? { dossier: '/home/u/.local/share/com.tolvex.orsenne', repere } : null,
    );
  });
});
