/// <reference types="node" />
import { pbkdf2Sync } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { calculerHachage, nouveauSel } from './hachage-calcul';
import { hacherSecret } from './hachage';

const SEL = '00112233445566778899aabbccddeeff';

function reference(secret: string, selHex: string, iterations: number): string {
  return pbkdf2Sync(
    Buffer.from(secret, 'utf8'),
    Buffer.from(selHex, 'hex'),
    iterations,
    32,
    'sha256',
  ).toString('hex');
}

describe("empreinte d'un secret", () => {
  it('donne les mêmes bits que OpenSSL (Node) avec WebCrypto et avec @noble/hashes, à 600 000 itérations', async () => {
    const attendu = reference('482913', SEL, 600_000);
    expect(attendu).toMatch(/^[0-9a-f]{64}$/);
    expect(await calculerHachage('482913', SEL, 600_000, 'webcrypto')).toBe(attendu);
    expect(await calculerHachage('482913', SEL, 600_000, 'noble')).toBe(attendu);
  });

  it.each([
    ['mot de passe accentué non normalisé', 'Été 2026 ', SEL],
    ['sel en majuscules lu comme octets', '123456', SEL.toUpperCase()],
  ])('%s', async (_cas, secret, sel) => {
    const attendu = reference(secret, sel, 1000);
    expect(await calculerHachage(secret, sel, 1000, 'webcrypto')).toBe(attendu);
    expect(await calculerHachage(secret, sel, 1000, 'noble')).toBe(attendu);
  });

  it('diffère sous deux sels ; le point d’entrée calcule sur le fil courant sans Worker', async () => {
    const a = nouveauSel();
    const b = nouveauSel();
    expect(a).toMatch(/^[0-9a-f]{32}$/);
    expect(a).not.toBe(b);
    expect(await hacherSecret('123456', a, 1000)).not.toBe(await hacherSecret('123456', b, 1000));
    expect(await hacherSecret('123456', a, 1000)).toBe(reference('123456', a, 1000));
  });
});
