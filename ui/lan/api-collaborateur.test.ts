import { describe, expect, it } from 'vitest';
import { libelleAppareil } from './api-collaborateur';

describe("libellé de l'appareil", () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; SM-A546B) Chrome/126 Mobile', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) Safari/604.1', 'iPhone / iPad'],
    ['Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/126', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) Safari/605', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64) Chrome/126', 'Navigateur collaborateur'],
  ])('%s', (agent, libelle) => {
    expect(libelleAppareil(agent)).toBe(libelle);
  });
});
