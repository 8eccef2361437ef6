import { describe, expect, it } from 'vitest';
import { MODULES, moduleParId } from '../../../core/catalogue';
import { colonnesTelephone, enteteCourt, totalColonne } from '../liste/colonnesTelephone';
import {
  dispositionLarge,
  dispositionTelephone,
  lignesFormulaire,
  pourcentagesLigne,
} from './dispositionFormulaire';
import { libelleCourt } from './libelleCourt';
import { largeurEm, presentationChamp } from './presentationChamp';
import { poidsChamp } from './profilLargeur';
import { validerChamps } from './validation';
import { plageVisible } from '../liste/fenetrage';

function dispositionModule(id: string) {
  const module = moduleParId(id);
  return dispositionLarge(module.champs.map((c) => ({ cle: c.cle, poids: poidsChamp(c) }))).map(
    (ligne) => ligne.map((c) => `${c.cle} ${c.pourcentage}`),
  );
}

describe('disposition large du formulaire', () => {
  it('Demandes : les cinq lignes attendues, le demandeur en dernier', () => {
    expect(dispositionModule('module1')).toEqual([
      ['code_dossier 20', 'destination_consulat 30', 'type_visa 30', 'numero_formulaire 20'],
      ['date_depart 29', 'duree_jours 14', 'montant_attendu 29', 'montant_verse 28'],
      ['reste_a_payer 50', 'statut 50'],
      ['observations 100'],
      [
        'nom_demandeur 34',
        'telephone_demandeur 22',
        'numero_passeport 22',
        'expiration_passeport 22',
      ],
    ]);
  });

  it('Budget : les quatre lignes attendues', () => {
    expect(dispositionModule('module5')).toEqual([
      ['reference_mvt 25', 'date_mvt 25', 'code_dossier 25', 'type_mouvement 25'],
      ['poste_visa 33', 'designation 45', 'mode_paiement 22'],
      ['montant_mvt 50', 'statut 50'],
      ['observations 100'],
    ]);
  });

  it.each([
    // Un champ isolé remonte dans la ligne précédente tant qu'elle reste sous 115.
    ['fusion vers le haut', [40, 40, 30], [[40, 40, 30]]],
    // Trop lourd pour remonter : la ligne précédente lui cède son dernier champ.
    [
      'cession du dernier champ',
      [40, 40, 20, 30],
      [
        [40, 40],
        [20, 30],
      ],
    ],
    // Derrière une ligne pleine largeur, aucune fusion.
    ['pas de fusion derrière une pleine largeur', [100, 20], [[100], [20]]],
    [
      'quatre champs au plus, puis cession',
      [10, 10, 10, 10, 10],
      [
        [10, 10, 10],
        [10, 10],
      ],
    ],
  ])('%s', (_, poids, attendu) => {
    const lignes = lignesFormulaire(poids.map((p, i) => ({ cle: String(i), poids: p })));
    expect(lignes.map((l) => l.map((el) => el.poids))).toEqual(attendu);
  });

  it.each([
    [[30], [100]],
    [
      [0, 0, 0],
      [34, 33, 33],
    ],
    [
      [40, 60],
      [40, 60],
    ],
    [
      [20, 10, 20, 20],
      [29, 14, 29, 28],
    ],
    [
      [30, 40, 20],
      [33, 45, 22],
    ],
    // Plancher de 10 : les points en trop sont repris aux plus grandes parts, quatre passes au plus.
    [
      [80, 5, 5],
      [84, 10, 10],
    ],
    [
      [50, 5, 5, 5],
      [72, 10, 10, 10],
    ],
  ])('pourcentages de %j', (poids, attendu) => {
    expect(pourcentagesLigne(poids)).toEqual(attendu);
  });
});

describe('présentation des champs', () => {
  it.each([
    ['Durée séjour (j)', 'Durée séjour'],
    // Un signe laissé seul en fin de coupe (« / », « & ») tombe avec elle.
    ['Date échéance / validité', 'Date échéance'],
    ['Points anti-refus & suivi', 'Points anti-refus'],
    ['Point vigilance anti-refus', 'Point vigilance'],
    ['Consignes & questions clés', 'Consignes & questions'],
    ['Conditions annulation & notes', 'Conditions annulation'],
    ['Quittance & taux de change', 'Quittance & taux'],
    ['N° formulaire officiel', 'N° formulaire officiel'],
    ['Numéro de la facture', 'N° facture'],
    ["Numéro d'immatriculation", 'N° immatriculation'],
    ['Montant total (FCFA)', 'Total'],
    ['Montant des frais', 'Frais'],
    ['Référence du contrat', 'Réf. contrat'],
    ['Date d’expiration du passeport', 'Fin passeport'],
    ['Nombre de jours', 'Nb jours'],
    ['Montant calculé restant', 'Montant restant'],
    ['Adresse, ville et code postal du client', 'Adresse'],
  ])('libellé court de « %s »', (libelle, attendu) => {
    expect(libelleCourt(libelle)).toBe(attendu);
  });

  it('les libellés des cinq modules restent intacts sauf les neuf raccourcis', () => {
    const changes = MODULES.flatMap((m) => m.champs)
      .filter((c) => libelleCourt(c.libelle) !== c.libelle)
      .map((c) => c.libelle);
    expect(new Set(changes)).toEqual(
      new Set([
        'Durée séjour (j)',
        'Date échéance / validité',
        'Points anti-refus & suivi',
        'Point vigilance anti-refus',
        'Consignes & questions clés',
        'Conditions annulation & notes',
        'Quittance & taux de change',
        'Demandeur (nom et prénoms)',
        'Téléphone / WhatsApp du demandeur',
      ]),
    );
  });

  it('aide, exemple et libellé monétaire', () => {
    const [duree, montant, reste] = ['duree_jours', 'montant_attendu', 'reste_a_payer'].map(
      (cle) => moduleParId('module1').champs.find((c) => c.cle === cle)!,
    );
    expect(presentationChamp(duree!, 'FCFA')).toMatchObject({
      label: 'Durée séjour',
      hint: 'J',
      placeholder: 'Ex. 1',
    });
    expect(presentationChamp(montant!, 'CDF')).toMatchObject({
      label: 'Frais visa & centre (CDF)',
      hint: 'Chiffres uniquement (espaces auto)',
      placeholder: 'Ex. 25 000',
      tooltip: 'Frais visa & centre — Chiffres uniquement (espaces auto)',
    });
    expect(presentationChamp(reste!, 'FCFA').label).toBe('Reste frais (FCFA)');
    expect(largeurEm('MWil*')).toBe(0.92 + 0.92 + 0.32 + 0.32 + 0.56);
  });

  it.each([
    ['module1', []],
    // « Date échéance » (sans le « / » pendant) tient en demi-colonne à côté de sa référence.
    ['module2', [['code_piece', 'date_validite']]],
    ['module3', []],
    ['module4', [['code_prestation', 'date_prestation']]],
    [
      'module5',
      [
        ['reference_mvt', 'date_mvt'],
        ['mode_paiement', 'montant_mvt'],
      ],
    ],
  ])('paires de demi-colonnes sur téléphone : %s', (id, paires) => {
    const module = moduleParId(id);
    const lignes = dispositionTelephone(
      module.champs.map((c) => ({
        cle: c.cle,
        compatibleDemiColonne: presentationChamp(c, 'FCFA').compatibleDemiColonne,
      })),
    );
    expect(lignes.filter((l) => l.length === 2).map((l) => l.map((c) => c.cle))).toEqual(paires);
    expect(lignes.flat().map((c) => c.cle)).toEqual(module.champs.map((c) => c.cle));
  });
});

describe('tableau téléphone', () => {
  it.each([
    [
      'module1',
      [
        ['code_dossier', 'Code dossier'],
        ['destination_consulat', 'Pays'],
        ['montant_attendu', 'Frais'],
      ],
    ],
    [
      'module2',
      [
        ['code_piece', 'Réf. pièce'],
        ['date_validite', 'Date'],
        ['montant_attendu', 'Coût'],
      ],
    ],
    [
      'module3',
      [
        ['code_rdv', 'Réf. RDV'],
        ['date_rdv', 'Date'],
        ['montant_attendu', 'Frais centre'],
      ],
    ],
    [
      'module4',
      [
        ['code_prestation', 'Réf. preuve'],
        ['date_prestation', 'Date'],
        ['montant_attendu', 'Coût prévu'],
      ],
    ],
    [
      'module5',
      [
        ['reference_mvt', 'Réf. pièce'],
        ['date_mvt', 'Date'],
        // Montant du mouvement, signé par son sens.
        ['montant_mvt', 'Montant'],
      ],
    ],
  ])('%s', (id, attendu) => {
    const module = moduleParId(id);
    const colonnes = colonnesTelephone(module);
    expect(
      colonnes.map((cle) => [cle, enteteCourt(module.champs.find((c) => c.cle === cle)!.libelle)]),
    ).toEqual(attendu);
  });

  it('garde la dernière place au statut et y fait entrer le montant', () => {
    const module = {
      ...moduleParId('module1'),
      colonnes: ['code_dossier', 'statut', 'destination_consulat', 'type_visa', 'montant_verse'],
    };
    expect(colonnesTelephone(module)).toEqual(['code_dossier', 'montant_verse', 'statut']);
  });

  it.each([
    ['Immatriculation du véhicule', 'Véhicule'],
    ['Numéro de facture', 'Réf.'],
    ['Catégorie (B)', 'Cat.'],
    ['Montant réellement versé', 'Versé'],
    ['Reste à verser', 'Arriéré'],
    ['Montant attendu (FCFA)', 'Attendu'],
    ['Cout total du séjour', 'Coût'],
    ['Bénéficiaire principal du contrat', 'Bénéficiaire'],
    ['Ab cdefghijklmnopq', 'Ab cdefghijk'],
  ])('en-tête court de « %s »', (libelle, attendu) => {
    expect(enteteCourt(libelle)).toBe(attendu);
  });

  it('total : nombres finis seulement, arrondi au centième', () => {
    expect(totalColonne([{ m: 0.1 }, { m: 0.2 }, { m: 'x' }, { m: '1 000' }, {}], 'm')).toBe(
      1000.3,
    );
  });
});

describe('validation du formulaire', () => {
  const champs = moduleParId('module1').champs;
  const valides = {
    code_dossier: 'D',
    destination_consulat: 'X',
    type_visa: 'Canada / Royaume-Uni',
    numero_formulaire: 'N',
    date_depart: '29/02/2028',
    duree_jours: 0,
    montant_attendu: 0,
    montant_verse: 0,
    statut: 'Visa accordé',
  };

  it.each([
    ['valeurs valides (0 accepté)', {}, {}],
    [
      'obligatoire vide ou blanc',
      { montant_attendu: '', destination_consulat: '   ' },
      {
        montant_attendu: 'Le champ « Frais visa & centre » est obligatoire.',
        destination_consulat: 'Le champ « Pays & Consulat » est obligatoire.',
      },
    ],
    [
      'date inexistante',
      { date_depart: '29/02/2027' },
      { date_depart: "La date 29/02/2027 n'existe pas dans le calendrier." },
    ],
    [
      'négatifs refusés',
      { duree_jours: -5, montant_verse: -1 },
      {
        duree_jours: 'Le champ « Durée séjour (j) » ne peut pas être négatif.',
        montant_verse: 'Le champ « Déjà réglé » ne peut pas être négatif.',
      },
    ],
  ])('%s', (_, changements, attendu) => {
    expect(validerChamps(champs, { ...valides, ...changements })).toEqual(attendu);
  });
});

describe('fenêtrage', () => {
  it.each([
    // Corps en haut de la vue : les lignes visibles plus la marge.
    [20000, 44, 0, 800, { debut: 0, fin: 31 }],
    // Défilé de 4 400 px : la ligne 100 est en haut.
    [20000, 44, -4400, 800, { debut: 88, fin: 131 }],
    // Corps encore sous la vue : rien que la marge.
    [20000, 44, 2000, 800, { debut: 0, fin: 0 }],
    [5, 44, -100, 800, { debut: 0, fin: 5 }],
  ])('%i lignes de %i px, haut %i', (n, h, haut, vue, attendu) => {
    expect(plageVisible(n, h, haut, vue)).toEqual(attendu);
  });
});
