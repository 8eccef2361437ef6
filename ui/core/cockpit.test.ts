import { describe, expect, it } from 'vitest';
import { calculerCockpit } from './cockpit';
import { indexerDossiers } from './dossiers';
import { jourCourant } from './regles-dossiers';

const AUJOURDHUI = jourCourant('01/03/2027');

describe('cockpit « À faire »', () => {
  it('liste la semaine par date, compte la bande et les statuts, range les constats', () => {
    const index = indexerDossiers({
      demandes_visa: [
        {
          id: 'a',
          code_dossier: 'A',
          date_depart: '05/03/2027',
          duree_jours: 10,
          statut: 'Visa accordé',
          montant_attendu: 10,
          montant_verse: 0,
        },
        {
          id: 'b',
          code_dossier: 'B',
          date_depart: '20/03/2027',
          duree_jours: 10,
          statut: 'Visa accordé',
          expiration_passeport: '08/03/2027',
        },
        {
          id: 'c',
          code_dossier: 'C',
          date_depart: '28/02/2027',
          duree_jours: 10,
          statut: 'Annulée',
        },
      ],
      rdv_biometrie: [
        {
          id: 'r1',
          code_dossier: 'B',
          date_rdv: '01/03/2027',
          type_rdv: 'Vaccins & Visite médicale',
          centre_heure: 'Institut 8h',
        },
        {
          id: 'r2',
          code_dossier: 'B',
          date_rdv: '30/03/2027',
          type_rdv: 'Vaccins & Visite médicale',
        },
        {
          id: 'r3',
          code_dossier: 'B',
          date_rdv: '31/03/2027',
          type_rdv: 'Vaccins & Visite médicale',
        },
      ],
      pieces_antirefus: [
        {
          id: 'p1',
          code_dossier: 'B',
          date_validite: '09/03/2027',
          intitule_piece: 'Assurance',
          bloc_consulaire: 'Assurance voyage (30 000 €)',
          statut: 'Manquant critique',
        },
      ],
    });
    const c = calculerCockpit(index, AUJOURDHUI);
    expect(c.semaine.premiers.map((e) => `${e.code} ${e.genre} ${e.libelle}`)).toEqual([
      'B Rendez-vous Vaccins & Visite médicale — Institut 8h',
      'A Départ ',
      'B Validité Expiration passeport',
      // Le 09/03 est à 8 jours : hors semaine.
    ]);
    expect(c.bande).toHaveLength(30);
    expect(c.bande[0]).toMatchObject({ rendezVous: 1, departs: 0 });
    expect(c.bande[4]).toMatchObject({ rendezVous: 0, departs: 1 });
    expect(c.bande[19]).toMatchObject({ departs: 1 });
    expect(c.bande[29]).toMatchObject({ rendezVous: 1 });
    expect(c.bande.reduce((s, j) => s + j.rendezVous, 0)).toBe(2);
    expect(c.statuts).toEqual([
      { statut: 'Constitution dossier', nombre: 0 },
      { statut: 'RDV biométrie pris', nombre: 0 },
      { statut: 'Déposé au consulat', nombre: 0 },
      { statut: 'Visa accordé', nombre: 2 },
      { statut: 'Complément demandé', nombre: 0 },
      { statut: 'Annulée', nombre: 1 },
    ]);
    expect(c.impayes.premiers.map((k) => k.code)).toEqual(['A']);
    expect(c.pieces.premiers.map((k) => `${k.code} ${k.severite}`)).toEqual(['B Attention']);
    expect(c.bloquants.premiers.map((k) => `${k.code} ${k.regle}`)).toEqual([
      'B passeport-validite',
      'B assurance-sejour',
    ]);
  });

  it('compte tout mais ne garde que les premiers par code, dans l’ordre d’arrivée à égalité', () => {
    // Passeports expirés (bloquants) arrivant dans le désordre des codes, deux pour « C ».
    const codes = ['E', 'C', 'A', 'D', 'B'];
    const demandes = codes.map((code) => ({
      id: code,
      code_dossier: code,
      date_depart: '20/03/2027',
      duree_jours: 10,
      expiration_passeport: '01/04/2027',
    }));
    const pieces = [
      {
        id: 'pc',
        code_dossier: 'C',
        bloc_consulaire: 'Passeport (> 6 mois) & Photos',
        date_validite: '02/04/2027',
      },
    ];
    const c = calculerCockpit(
      indexerDossiers({ demandes_visa: demandes, pieces_antirefus: pieces }),
      AUJOURDHUI,
      3,
    );
    expect(c.bloquants.nombre).toBe(6);
    expect(c.bloquants.premiers.map((k) => `${k.code} ${k.fiche?.id}`)).toEqual([
      'A A',
      'B B',
      'C C',
    ]);
    expect(c.semaine.nombre).toBe(0);
  });
});
