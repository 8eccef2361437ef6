import { describe, expect, it } from 'vitest';
import { bilanDossier, chronologieDossier, indexerDossiers } from '../core/dossiers';
import { jourCourant, verifierDossier } from '../core/regles-dossiers';
import { fusionnerStructure, STRUCTURE_DEFAUT } from '../core/structure';
import { donneesDossier } from './dossier';

describe('dossier complet', () => {
  it('porte la demande, chaque module, l’argent, la chronologie avec aujourd’hui et les contrôles', () => {
    const index = indexerDossiers({
      demandes_visa: [
        {
          id: 'a',
          code_dossier: 'K-1',
          destination_consulat: 'France',
          date_depart: '10/03/2027',
          duree_jours: 5,
          montant_attendu: 100,
          montant_verse: 40,
        },
      ],
      rdv_biometrie: [
        {
          id: 'r',
          code_dossier: 'K-1',
          code_rdv: 'RDV-9',
          date_rdv: '12/03/2027',
          type_rdv: 'Entretien consulaire (Ambassade)',
          statut: 'Confirmé',
        },
      ],
    });
    const dossier = index.dossiers.get('K-1')!;
    const aujourdhui = jourCourant('01/03/2027');
    const d = donneesDossier(
      {
        dossier,
        bilan: bilanDossier(dossier),
        chronologie: chronologieDossier(dossier),
        constats: verifierDossier(dossier, aujourdhui, index),
        aujourdhui,
      },
      'portrait',
      {
        structure: fusionnerStructure(STRUCTURE_DEFAUT),
        devise: 'FCFA',
        dateDocument: '01/03/2027',
      },
    );
    expect(d.titre).toBe('Dossier complet — K-1');
    const sections = [...new Set(d.lignes.map((l) => l[0]))];
    expect(sections).toEqual([
      'Demande',
      'Pièces Anti-Refus',
      'Rendez-vous',
      'Départ',
      'Budget Visa',
      'Argent',
      'Chronologie',
      'Contrôle — Bloquant',
      'Contrôle — Attention',
      'Contrôle — Info',
    ]);
    expect(d.lignes).toContainEqual([
      'Rendez-vous',
      'RDV-9',
      '12/03/2027',
      'Entretien consulaire (Ambassade) · 0 FCFA · Confirmé',
    ]);
    expect(d.lignes).toContainEqual(['Argent', 'Reste à payer', '', '60 FCFA']);
    expect(d.lignes.filter((l) => l[0] === 'Chronologie').map((l) => l[1])).toEqual([
      "Aujourd'hui",
      'Départ',
      expect.stringContaining('Rendez-vous'),
      'Retour prévu',
    ]);
    expect(d.lignes.find((l) => l[0] === 'Contrôle — Bloquant')![1]).toBe(
      'Rendez-vous après le départ',
    );
  });
});
