import { describe, expect, it } from 'vitest';
import {
  bilanDossier,
  chronologieDossier,
  compterFichesLiees,
  indexDossiersMemorise,
  indexerDossiers,
} from './dossiers';
import { ajouterMois, dateFrDepuisJour, jourDepuisDateFr } from './jours';
import type { ValeursFiche } from './types';

const tables: Record<string, ValeursFiche[]> = {
  demandes_visa: [
    {
      id: 'a',
      code_dossier: ' K-1 ',
      date_depart: '10/03/2027',
      duree_jours: 20,
      montant_attendu: 1000,
      montant_verse: 300,
    },
    { id: 'b', code_dossier: 'K-2', date_depart: '01/04/2027', duree_jours: 'vingt' },
  ],
  pieces_antirefus: [
    {
      id: 'p1',
      code_dossier: 'K-1',
      montant_attendu: 200,
      montant_verse: 250,
      date_validite: '01/01/2028',
      intitule_piece: 'Passeport',
    },
    { id: 'p2', code_dossier: 'K-1', montant_attendu: 80, montant_verse: 0, statut: 'Annulée' },
  ],
  rdv_biometrie: [
    {
      id: 'r1',
      code_dossier: 'K-1',
      montant_attendu: '150',
      montant_verse: 50,
      date_rdv: '05/02/2027',
      type_rdv: 'Biométrie',
      centre_heure: 'TLS 9h',
    },
    { id: 'r2', code_dossier: 'K-9', montant_attendu: 10 },
  ],
  depart_logistique: [
    {
      id: 'v1',
      code_dossier: 'K-1',
      montant_attendu: 500,
      montant_verse: 500,
      date_prestation: '31/02/2027',
    },
  ],
  budget_visa: [
    {
      id: 'm1',
      code_dossier: 'K-1',
      type_mouvement: 'ENTRÉE',
      montant_mvt: 2000,
      date_mvt: '01/01/2027',
      designation: 'Provision',
    },
    { id: 'm2', code_dossier: 'K-1', type_mouvement: 'Sortie', montant_mvt: 700 },
    { id: 'm3', code_dossier: 'K-1', type_mouvement: '', montant_mvt: 100 },
    {
      id: 'm4',
      code_dossier: 'K-2',
      type_mouvement: 'Entrée',
      montant_mvt: 5,
      est_formation: true,
    },
  ],
};

describe('regroupement des fiches par dossier', () => {
  const index = indexerDossiers(tables);

  it('rattache chaque fiche à son code (blancs ôtés), garde les codes inconnus à part', () => {
    expect([...index.dossiers.keys()]).toEqual(['K-1', 'K-2', 'K-9']);
    expect(index.dossiers.get('K-1')!.lies.map((l) => l.map((f) => f.id))).toEqual([
      ['p1', 'p2'],
      ['r1'],
      ['v1'],
      ['m1', 'm2', 'm3'],
    ]);
    expect(index.dossiers.get('K-9')!.demande).toBeUndefined();
    // La fiche de formation n'est vue qu'en formation.
    expect(index.dossiers.get('K-2')!.lies[3]).toEqual([]);
    expect(
      indexerDossiers(tables, true)
        .dossiers.get('K-2')!
        .lies[3]!.map((f) => f.id),
    ).toEqual(['m4']);
  });

  it('compte les fiches liées par module', () => {
    expect(compterFichesLiees(index, ['K-1'])).toEqual([
      { moduleId: 'module2', nom: 'Pièces Anti-Refus', nombre: 2 },
      { moduleId: 'module3', nom: 'Rendez-vous', nombre: 1 },
      { moduleId: 'module4', nom: 'Départ', nombre: 1 },
      { moduleId: 'module5', nom: 'Budget Visa', nombre: 3 },
    ]);
    expect(compterFichesLiees(index, ['K-2'])).toEqual([]);
    expect(compterFichesLiees(index, ['absent'])).toEqual([]);
    // Plusieurs demandes supprimées : les comptes s'additionnent, un code répété ne compte qu'une fois.
    expect(compterFichesLiees(index, ['K-1', ' K-9 ', 'K-1'])).toEqual([
      { moduleId: 'module2', nom: 'Pièces Anti-Refus', nombre: 2 },
      { moduleId: 'module3', nom: 'Rendez-vous', nombre: 2 },
      { moduleId: 'module4', nom: 'Départ', nombre: 1 },
      { moduleId: 'module5', nom: 'Budget Visa', nombre: 3 },
    ]);
  });

  it('fait le bilan d’argent à la main', () => {
    // Attendu 1000 + 200 + 150 + 500 (p2 annulée) ; versé 300 + 250 + 50 + 500 ;
    // reste 700 + 0 (trop versé) + 100 + 0 ; entrées 2000, sorties 700 + 100 (sens vide).
    expect(bilanDossier(index.dossiers.get('K-1')!)).toEqual({
      attendu: 1850,
      verse: 1100,
      reste: 800,
      entrees: 2000,
      sorties: 800,
      solde: 1200,
    });
  });

  it('date la chronologie, retour compris, sans les dates illisibles', () => {
    const chrono = chronologieDossier(index.dossiers.get('K-1')!);
    expect(chrono.map((e) => `${e.date} ${e.libelle}`)).toEqual([
      '01/01/2027 ENTRÉE — Provision',
      '05/02/2027 Rendez-vous Biométrie — TLS 9h',
      '10/03/2027 Départ',
      '30/03/2027 Retour prévu',
      '01/01/2028 Fin de validité — Passeport',
    ]);
    // Durée illisible : pas de retour.
    expect(chronologieDossier(index.dossiers.get('K-2')!).map((e) => e.libelle)).toEqual([
      'Départ',
    ]);
  });

  it('ne réindexe que quand une table change', () => {
    const premier = indexDossiersMemorise('essai', tables);
    expect(indexDossiersMemorise('essai', { ...tables })).toBe(premier);
    expect(indexDossiersMemorise('essai', { ...tables, budget_visa: [] })).not.toBe(premier);
  });
});

describe('jours', () => {
  it.each([
    ['29/02/2028', '29/02/2028'],
    ['29/02/2027', undefined],
    ['1/03/2027', undefined],
    [' 01/03/2027 ', '01/03/2027'],
    ['2027-03-01', undefined],
  ])('%s', (texte, attendu) => {
    const jour = jourDepuisDateFr(texte);
    expect(jour === undefined ? undefined : dateFrDepuisJour(jour)).toBe(attendu);
  });

  it('compte les jours comme le calendrier UTC', () => {
    for (const texte of ['01/01/1970', '28/02/1900', '01/03/2000', '31/12/2099', '15/06/2031'])
      expect(jourDepuisDateFr(texte)).toBe(
        Date.UTC(Number(texte.slice(6)), Number(texte.slice(3, 5)) - 1, Number(texte.slice(0, 2))) /
          86_400_000,
      );
  });

  it('ajoute des mois en gardant le quantième, ramené à la fin d’un mois court', () => {
    expect(dateFrDepuisJour(ajouterMois(jourDepuisDateFr('31/08/2027')!, 6))).toBe('29/02/2028');
    expect(dateFrDepuisJour(ajouterMois(jourDepuisDateFr('15/11/2027')!, 3))).toBe('15/02/2028');
  });
});
