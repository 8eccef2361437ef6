import { describe, expect, it } from 'vitest';
import type { ValeursFiche } from './types';
import { indexerDossiers, type TablesDossiers } from './dossiers';
import { BLOCS, jourCourant, verifierDossiers } from './regles-dossiers';

// Aujourd'hui fixe : 01/03/2027. Départ dans 9 jours, retour le 30/03/2027.
const AUJOURDHUI = jourCourant('01/03/2027');

type Tables = Record<string, ValeursFiche[]>;

/** Un dossier sans défaut : chaque cas n'y change que ce qu'il contrôle. */
function dossierPropre(): Tables {
  const code = 'KRN-1';
  return {
    demandes_visa: [
      {
        id: 'd1',
        code_dossier: code,
        destination_consulat: 'France',
        date_depart: '10/03/2027',
        duree_jours: 20,
        montant_attendu: 100,
        montant_verse: 100,
        statut: 'Déposé au consulat',
        expiration_passeport: '01/06/2028',
        numero_passeport: 'P123',
      },
    ],
    pieces_antirefus: BLOCS.map((bloc, i) => ({
      id: `p${i}`,
      code_piece: `PCE-${i}`,
      code_dossier: code,
      bloc_consulaire: bloc,
      date_validite: '01/01/2028',
      controle_conformite: 'Original + Copie vérifiés',
      statut: 'Conforme 100 %',
      montant_attendu: 0,
      montant_verse: 0,
    })),
    rdv_biometrie: [
      {
        id: 'r1',
        code_rdv: 'RDV-1',
        code_dossier: code,
        date_rdv: '10/02/2027',
        type_rdv: 'Biométrie & dépôt TLScontact / VFS',
        montant_attendu: 100,
        montant_verse: 100,
      },
    ],
    depart_logistique: [
      {
        id: 'v1',
        code_prestation: 'DEP-1',
        code_dossier: code,
        date_prestation: '10/03/2027',
        volet_depart: "Réservation billet d'avion A/R",
        statut: 'Réservé annulable',
        montant_attendu: 50,
        montant_verse: 50,
      },
      {
        id: 'v2',
        code_prestation: 'DEP-2',
        code_dossier: code,
        date_prestation: '10/03/2027',
        volet_depart: 'Assurance santé / rapatriement',
        statut: 'Réservé annulable',
        montant_attendu: 0,
        montant_verse: 0,
      },
    ],
    budget_visa: [
      {
        id: 'b1',
        reference_mvt: 'FIN-1',
        code_dossier: code,
        type_mouvement: 'Entrée',
        montant_mvt: 1000,
      },
      {
        id: 'b2',
        reference_mvt: 'FIN-2',
        code_dossier: code,
        type_mouvement: 'Sortie',
        montant_mvt: 500,
      },
    ],
  };
}

function modifier(t: Tables, table: string, id: string, valeurs: ValeursFiche): void {
  const i = t[table]!.findIndex((f) => f.id === id);
  t[table]![i] = { ...t[table]![i], ...valeurs };
}

const demande = (v: ValeursFiche) => (t: Tables) => modifier(t, 'demandes_visa', 'd1', v);
const piece = (i: number, v: ValeursFiche) => (t: Tables) =>
  modifier(t, 'pieces_antirefus', `p${i}`, v);
const rdv = (v: ValeursFiche) => (t: Tables) => modifier(t, 'rdv_biometrie', 'r1', v);
const billet = (v: ValeursFiche) => (t: Tables) => modifier(t, 'depart_logistique', 'v1', v);
const budget = (id: string, v: ValeursFiche) => (t: Tables) => modifier(t, 'budget_visa', id, v);

// [cas, changement, constats attendus « règle:sévérité »]
const CAS: [string, (t: Tables) => void, string[]][] = [
  ['dossier propre', () => {}, []],
  [
    'passeport à moins de 3 mois du retour',
    demande({ expiration_passeport: '29/06/2027' }),
    ['passeport-validite:Bloquant'],
  ],
  [
    'passeport à 3 mois jour pour jour : attention',
    demande({ expiration_passeport: '30/06/2027' }),
    ['passeport-validite:Attention'],
  ],
  [
    'passeport entre 3 et 6 mois',
    demande({ expiration_passeport: '29/09/2027' }),
    ['passeport-validite:Attention'],
  ],
  ['passeport à 6 mois jour pour jour', demande({ expiration_passeport: '30/09/2027' }), []],
  ['expiration illisible : silence', demande({ expiration_passeport: '31/02/2028' }), []],
  [
    'pièce passeport trop courte',
    piece(0, { date_validite: '01/05/2027' }),
    ['passeport-validite:Bloquant'],
  ],
  [
    'assurance finissant avant le retour',
    piece(4, { date_validite: '29/03/2027' }),
    ['assurance-sejour:Bloquant'],
  ],
  ['assurance finissant le jour du retour', piece(4, { date_validite: '30/03/2027' }), []],
  [
    'volet assurance prenant effet après le départ',
    (t) => modifier(t, 'depart_logistique', 'v2', { date_prestation: '11/03/2027' }),
    ['assurance-sejour:Bloquant'],
  ],
  ['biométrie le jour du départ', rdv({ date_rdv: '10/03/2027' }), ['rdv-apres-depart:Bloquant']],
  ['biométrie 14 jours avant', rdv({ date_rdv: '24/02/2027' }), ['rdv-apres-depart:Attention']],
  ['biométrie 15 jours avant', rdv({ date_rdv: '23/02/2027' }), []],
  [
    'vaccins après le départ : hors règle',
    rdv({ date_rdv: '12/03/2027', type_rdv: 'Vaccins & Visite médicale' }),
    [],
  ],
  ['date de rendez-vous illisible', rdv({ date_rdv: '' }), []],
  [
    'vol un autre jour que le départ',
    billet({ date_prestation: '11/03/2027' }),
    ['vol-depart:Attention'],
  ],
  [
    'pièce critique, dépôt dans 7 jours',
    (t) => {
      piece(1, { statut: 'Manquant critique' })(t);
      rdv({ date_rdv: '08/03/2027' })(t);
    },
    ['piece-critique:Bloquant', 'rdv-apres-depart:Attention'],
  ],
  [
    'pièce critique sans dépôt proche',
    piece(1, { statut: 'Manquant critique' }),
    ['piece-critique:Attention'],
  ],
  [
    'pièce à corriger avant RDV',
    piece(2, { controle_conformite: 'À corriger avant RDV' }),
    ['piece-critique:Attention'],
  ],
  [
    'billet émis avant le visa',
    billet({ statut: 'Confirmé / Émis' }),
    ['billet-avant-visa:Attention'],
  ],
  [
    'billet émis, visa accordé',
    (t) => {
      billet({ statut: 'Confirmé / Émis' })(t);
      demande({ statut: 'Visa accordé' })(t);
    },
    [],
  ],
  ['reste à payer, départ dans 9 jours', rdv({ montant_verse: 40 }), ['impaye-depart:Attention']],
  [
    'reste à payer, départ dans 20 jours',
    (t) => {
      demande({ date_depart: '21/03/2027', montant_verse: 40 })(t);
      billet({ date_prestation: '21/03/2027' })(t);
    },
    [],
  ],
  ['bloc sans pièce', (t) => t.pieces_antirefus!.splice(3, 1), ['bloc-sans-piece:Info']],
  ['budget négatif', budget('b2', { montant_mvt: 1500 }), ['budget-negatif:Attention']],
  [
    'budget négatif mais sortie annulée',
    budget('b2', { montant_mvt: 1500, statut: 'Annulée' }),
    [],
  ],
  ['réglé au-delà du dû', rdv({ montant_verse: 150 }), ['regle-au-dela:Attention']],
  [
    'fiche liée à un code inconnu',
    (t) =>
      t.budget_visa!.push({
        id: 'b3',
        code_dossier: 'KRN-404',
        type_mouvement: 'Entrée',
        montant_mvt: 1,
      }),
    ['dossier-introuvable:Attention'],
  ],
  [
    'code porté par deux demandes',
    (t) => t.demandes_visa!.push({ ...t.demandes_visa![0]!, id: 'd2' }),
    ['code-double:Bloquant'],
  ],
  [
    'fiche de formation jamais mêlée aux réelles',
    (t) =>
      t.pieces_antirefus!.push({
        id: 'pf',
        code_dossier: 'KRN-1',
        statut: 'Manquant critique',
        est_formation: true,
      }),
    [],
  ],
  [
    'départ illisible : règles de dates muettes',
    (t) => {
      demande({ date_depart: '2027-03-10', expiration_passeport: '01/04/2027' })(t);
      rdv({ date_rdv: '12/03/2027' })(t);
      billet({ date_prestation: '11/03/2027' })(t);
    },
    [],
  ],
];

describe('règles de cohérence des dossiers', () => {
  it.each(CAS)('%s', (_cas, changement, attendus) => {
    const tables = dossierPropre();
    changement(tables);
    const constats = verifierDossiers(indexerDossiers(tables as TablesDossiers), AUJOURDHUI);
    expect(constats.map((c) => `${c.regle}:${c.severite}`).sort()).toEqual([...attendus].sort());
  });

  it('les constats nomment fiches et dates et viennent du plus grave au moins grave', () => {
    const tables = dossierPropre();
    piece(3, { statut: 'Manquant critique' })(tables);
    billet({ date_prestation: '12/03/2027' })(tables);
    rdv({ date_rdv: '05/03/2027' })(tables);
    const constats = verifierDossiers(indexerDossiers(tables), AUJOURDHUI);
    expect(constats.map((c) => c.severite)).toEqual(['Bloquant', 'Attention', 'Attention']);
    expect(constats[0]!.message).toBe(
      'La pièce PCE-3 (Hébergement (Accueil / Hôtel)) est manquante (critique) ; dépôt RDV-1 le 05/03/2027.',
    );
    expect(constats.find((c) => c.regle === 'vol-depart')!.message).toBe(
      'Le vol DEP-1 est daté du 12/03/2027, le départ du dossier du 10/03/2027.',
    );
  });
});
