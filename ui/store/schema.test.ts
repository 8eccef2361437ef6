import { describe, expect, it } from 'vitest';
import { MODULES } from '../core/catalogue';
import { NOM_BASE, indexesModule, schemaBase } from './schema';

describe('schéma', () => {
  it('dérive le nom de la base et les index des tables de module', () => {
    expect(NOM_BASE).toBe('tolvex_com_tolvex_orsenne');
    const schema = schemaBase();
    expect(Object.keys(schema)).toEqual([
      'comptes',
      'parametres',
      'journal',
      'meta',
      'formation',
      ...MODULES.map((m) => m.table),
    ]);
    expect(schema.budget_visa).toBe(
      'id, cree_le, est_exemple, est_formation, reference_mvt, date_mvt, type_mouvement, poste_visa',
    );
  });

  it('ne garde qu’un index pour une colonne qui répète une métadonnée ou un vide', () => {
    const module = {
      ...MODULES[0]!,
      colonnes: ['cree_le', '', 'code_dossier', 'code_dossier', 'statut'],
    };
    expect(indexesModule(module)).toEqual([
      'id',
      'cree_le',
      'est_exemple',
      'est_formation',
      'code_dossier',
    ]);
  });
});
