/// <reference types="node" />
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { MODULES } from '../core/catalogue';
import { correspondanceIcones } from './plugin-icones';

// Icônes nommées par la coquille en plus de celles du catalogue.
const ICONES_COQUILLE = ['accueil', 'aide', 'bouton-plus', 'cadenas', 'chevron-gauche', 'equipe', 'formation', 'info', 'journal', 'menu', 'mode-clair', 'mode-sombre', 'parametres'];

describe('icônes', () => {
  it('chaque icône du catalogue et de la coquille est déclarée, et chaque déclaration a son fichier source', () => {
    const table = correspondanceIcones();
    for (const nom of [...MODULES.map((m) => m.icone), ...ICONES_COQUILLE]) expect(table.has(nom), nom).toBe(true);
    for (const [nom, fichier] of table) {
      expect(existsSync(resolve(import.meta.dirname, '../../node_modules/lucide-static/icons', `${fichier}.svg`)), nom).toBe(true);
    }
  });
});
