import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { viderBase } from '../store/essai-base';
import { ecrireValeur } from '../store/tables';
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
