/// <reference types="node" />
import { pbkdf2Sync } from 'node:crypto';
import { describe, expect, it, vi } from 'vitest';
import { calculerHachage, deriverEmpreinte, nouveauSel } from './hachage-calcul';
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

// 600 000 itérations sur une machine chargée dépassent le délai par défaut de 5 s.
describe("empreinte d'un secret", { timeout: 120_000 }, () => {
  it('donne les mêmes bits que OpenSSL (Node) avec WebCrypto et avec @noble/hashes, à 600 000 itérations', async () => {
    const attendu = reference('482913', SEL, 600_000);
    expect(attendu).toMatch(/^[0-9a-f]{64}$/);
    expect(await calculerHachage('482913', SEL, 600_000, 'webcrypto')).toBe(attendu);
    expect(await calculerHachage('482913', SEL, 600_000, 'noble')).toBe(attendu);
  });

  // Secret vide, d'un octet, de 200 octets en UTF-8 (plus long qu'un bloc : la clé HMAC est alors
  // son empreinte) ; sels de 16 octets ; 1, 2 et 600 000 itérations.
  const SECRET_200 = 'é'.repeat(60) + 'x'.repeat(80);
  it.each([
    ['vide', '', '000102030405060708090a0b0c0d0e0f', 1],
    ['vide', '', 'ffffffffffffffffffffffffffffffff', 2],
    ["d'un octet", '7', SEL, 1],
    ["d'un octet", '7', '8899aabbccddeeff0011223344556677', 2],
    ['de 200 octets', SECRET_200, SEL, 1],
    ['de 200 octets', SECRET_200, 'a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5', 2],
    ['vide', '', SEL, 600_000],
    ["d'un octet", '7', SEL, 600_000],
    ['de 200 octets', SECRET_200, SEL, 600_000],
  ])('cœur WebAssembly identique à OpenSSL : secret %s, %#e vecteur', async (_, secret, sel, n) => {
    const r = await deriverEmpreinte(secret, sel, n, 'wasm');
    expect(r).toEqual({ moteur: 'wasm', empreinte: reference(secret, sel, n) });
  });

  it('sans WebAssembly utilisable (politique de contenu), @noble/hashes prend le relais', async () => {
    vi.resetModules();
    const refus = vi
      .spyOn(WebAssembly, 'instantiate')
      .mockRejectedValue(new WebAssembly.CompileError('refusé par la politique de contenu'));
    try {
      const { deriverEmpreinte: deriver } = await import('./hachage-calcul');
      expect(await deriver('482913', SEL, 1000, 'wasm')).toEqual({
        moteur: 'noble',
        empreinte: reference('482913', SEL, 1000),
      });
      expect(refus).toHaveBeenCalledOnce();
    } finally {
      refus.mockRestore();
    }
  });

  it.each([0, -1, 1.5, 2 ** 32])('refuse %s itérations', async (iterations) => {
    await expect(deriverEmpreinte('1', SEL, iterations, 'wasm')).rejects.toThrow('itérations');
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
