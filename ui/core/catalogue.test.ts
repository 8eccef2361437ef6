import { describe, expect, it } from 'vitest';
import {
  MODULES,
  appliquerCalcules,
  champStatut,
  moduleParId,
  moduleParTable,
  valeursCreation,
} from './catalogue';
import { formaterMontant } from './nombres';
import type { DefinitionModule, ValeursFiche } from './types';

/** Indicateurs d'un module sur des fiches, affichés comme les cartes de la liste. */
function cartes(module: DefinitionModule, fiches: ValeursFiche[]): Record<string, string | number> {
  const calculees = fiches.map((f) => appliquerCalcules(module, f));
  return Object.fromEntries(
    module.indicateurs.map((i) => {
      const valeur = i.formule(calculees);
      return [i.libelle, i.estMontant ? formaterMontant(valeur) : valeur];
    }),
  );
}

describe('catalogue', () => {
  it('les exemples du module 1 donnent les indicateurs attendus', () => {
    const module = moduleParId('module1');
    expect(cartes(module, [...module.exemples])).toEqual({
      'Total encaissé': '248 000 FCFA',
      'Reste à recouvrer': '50 000 FCFA',
      'Demandes (Constitution dossier)': 2,
      'Total demandes': 3,
    });
  });

  it('les exemples du module 5 donnent les indicateurs attendus', () => {
    const module = moduleParId('module5');
    expect(cartes(module, [...module.exemples])).toEqual({
      'Total entrées': '2 200 000 FCFA',
      'Total sorties': '113 000 FCFA',
      'Solde net': '2 087 000 FCFA',
      'Budget Visa (Payé)': 1,
    });
  });

  it('le sens « entrée » ignore la casse, un sens vide est une sortie, une fiche annulée sort des sommes', () => {
    const module = moduleParId('module5');
    const fiches = [
      { type_mouvement: 'ENTRÉE', montant_mvt: 100, statut: 'Payé' },
      { type_mouvement: 'Entree', montant_mvt: 10 },
      { type_mouvement: '', montant_mvt: 7 },
      { type_mouvement: 'Entrée', montant_mvt: 1000, statut: 'Annulée' },
    ];
    expect(cartes(module, fiches)).toEqual({
      'Total entrées': '110 FCFA',
      'Total sorties': '7 FCFA',
      'Solde net': '103 FCFA',
      'Budget Visa (Payé)': 1,
    });
    const demandes = moduleParId('module1');
    const annulee = { montant_attendu: 500, montant_verse: 100, statut: 'Annulée' };
    expect(cartes(demandes, [annulee])).toMatchObject({
      'Total encaissé': '0 FCFA',
      'Total demandes': 1,
    });
  });

  it.each([
    [{ montant_attendu: 100, montant_verse: 250 }, 0],
    [{ montant_attendu: '', montant_verse: 'abc' }, 0],
    [{ montant_attendu: 685000, montant_verse: 25000 }, 660000],
    [{ montant_attendu: 95000, montant_verse: 45000, reste_a_payer: 999 }, 50000],
  ])('reste_a_payer de %j vaut %i, jamais négatif ni saisi', (valeurs, attendu) => {
    for (const module of MODULES.slice(0, 4)) {
      expect(appliquerCalcules<ValeursFiche>(module, valeurs).reste_a_payer).toBe(attendu);
    }
  });

  it('les valeurs de création suivent auto, la date du jour et la première option', () => {
    const valeurs = valeursCreation(moduleParId('module4'));
    expect(valeurs.code_prestation).toMatch(new RegExp(`^DEP-${new Date().getFullYear()}-\\d{4}$`));
    expect(valeurs.date_prestation).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    expect(valeurs.volet_depart).toBe("Réservation billet d'avion A/R");
    expect(valeurs.statut).toBe('Réservé annulable');
    expect(valeurs.code_dossier).toBe('');
    expect(valeursCreation(moduleParId('module5')).reference_mvt).toMatch(/^CAI-/);
  });

  it('les recherches de module retombent sur le premier ou sur rien', () => {
    expect(moduleParId('inconnu').id).toBe('module1');
    expect(moduleParTable('budget_visa')?.id).toBe('module5');
    expect(moduleParTable('comptes')).toBeUndefined();
    expect(MODULES.map((m) => champStatut(m)?.options[0])).toEqual([
      'Constitution dossier',
      'Conforme 100 %',
      'Confirmé',
      'Réservé annulable',
      'Payé',
    ]);
  });
});
