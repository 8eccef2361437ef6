import { describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import type { ValeursFiche } from '../../../core/types';
import { couleurBadgeStatut } from '../badgeStatut';
import { cleAffichage } from '../cleAffichage';
import { colonnesAvecMontant, montantSigne } from '../../../core/montants';
import { colonnesTelephone } from './colonnesTelephone';
import { texteSelection } from './BarreSelection';
import { filtrerFiches, TOUS } from './filtrage';
import { cartesIndicateurs, ligneCompte } from './indicateursListe';
import { LARGEUR_MAXIMUM, largeursColonnes } from './largeursColonnes';
import { basculerTri, trierFiches } from './tri';

const demandes = moduleParId('module1');
const budget = moduleParId('module5');

// Ordre de chargement : le plus récemment modifié d'abord.
const fiches: ValeursFiche[] = [
  {
    id: 'a-1',
    code_dossier: 'D1',
    destination_consulat: 'Sénégal — Dakar',
    date_depart: '02/01/2027',
    montant_attendu: 900,
    statut: 'Visa accordé',
    modifie_le: '2026-12-03T10:00:00.000Z',
  },
  {
    id: 'b-2',
    code_dossier: 'D2',
    destination_consulat: "Cote d'Ivoire",
    date_depart: '31/12/2026',
    montant_attendu: 90,
    statut: 'Constitution dossier',
    modifie_le: '2026-12-02T10:00:00.000Z',
  },
  {
    id: 'c-3',
    code_dossier: 'D3',
    destination_consulat: 'senegal',
    date_depart: 'à fixer',
    montant_attendu: '',
    statut: 'Visa accordé',
    modifie_le: '2026-12-01T10:00:00.000Z',
  },
  {
    id: 'd-4',
    code_dossier: 'D4',
    destination_consulat: 'Éthiopie',
    date_depart: '31/12/2026',
    montant_attendu: 'n/a',
    statut: 'Constitution dossier',
    modifie_le: '2026-11-30T10:00:00.000Z',
  },
];
const codes = (liste: readonly ValeursFiche[]) => liste.map((f) => f.code_dossier);

describe('filtrerFiches', () => {
  it.each([
    ['sans recherche ni filtre', '', TOUS, ['D1', 'D2', 'D3', 'D4']],
    ['recherche sans accents trouve les accents', 'senegal', TOUS, ['D1', 'D3']],
    ['recherche accentuée trouve le texte sans accents', '  SÉNÉGAL ', TOUS, ['D1', 'D3']],
    // Ce que la personne ne voit pas n'est pas cherché : id, horodatage, version, drapeau.
    ['id ignoré', 'b-2', TOUS, []],
    ['horodatage ignoré', '2026-11-30', TOUS, []],
    ['année des horodatages ignorée, date saisie trouvée', '2027', TOUS, ['D1']],
    ['montant brut', '900', TOUS, ['D1']],
    ['statut exact', '', 'Visa accordé', ['D1', 'D3']],
    ['statut et recherche combinés', 'dakar', 'Visa accordé', ['D1']],
    ['statut inconnu', '', 'Visa', []],
    ['rien ne correspond', 'zzz', TOUS, []],
  ])('%s', (_, recherche, statut, attendus) => {
    expect(codes(filtrerFiches(fiches, recherche, statut, 'statut', demandes.champs))).toEqual(
      attendus,
    );
  });

  it('cherche les montants groupés comme affichés, jamais la version ni les drapeaux', () => {
    const fiche = {
      ...fiches[0],
      montant_attendu: 85000,
      version_enregistrement: 3,
      est_exemple: true,
      est_formation: false,
    };
    const trouve = (texte: string) =>
      filtrerFiches([fiche], texte, TOUS, 'statut', demandes.champs).length;
    expect([
      trouve('85 000'),
      trouve('85000'),
      trouve('true'),
      trouve('false'),
      trouve('3'),
    ]).toEqual([1, 1, 0, 0, 0]);
  });

  it('une suite de frappes sur la même liste donne ce que donne une liste neuve à chaque fois', () => {
    const villes = ['Dakar', 'Douala', 'Abidjan', 'Lomé', 'Dakhla'];
    const liste = Array.from({ length: 200 }, (_, i) => ({
      ...fiches[i % 4],
      id: `f-${i}`,
      destination_consulat: `${villes[i % villes.length]} ${i}`,
    }));
    const suite: [string, string][] = [
      ['d', TOUS],
      ['da', TOUS],
      ['dak', TOUS],
      ['dakar 1', TOUS],
      ['dakar 12', TOUS],
      ['dakar 1', TOUS],
      ['dak', 'Visa accordé'],
      ['dakar', 'Visa accordé'],
      ['', 'Visa accordé'],
      ['lome', 'Visa accordé'],
      ['lome', TOUS],
      ['', TOUS],
      ['o', TOUS],
    ];
    for (const [recherche, statut] of suite) {
      expect(codes(filtrerFiches(liste, recherche, statut, 'statut', demandes.champs))).toEqual(
        codes(filtrerFiches([...liste], recherche, statut, 'statut', demandes.champs)),
      );
    }
    // Témoin : Dakar 10, 15, puis 100 à 195.
    expect(filtrerFiches([...liste], 'dakar 1', TOUS, 'statut', demandes.champs).length).toBe(22);
  });

  it('ignore le filtre de statut quand le module n’a pas de champ statut', () => {
    expect(
      codes(filtrerFiches(fiches, '', 'Visa accordé', undefined, demandes.champs)),
    ).toHaveLength(4);
  });
});

describe('trierFiches', () => {
  it.each([
    ['dates sur deux années, croissant', 'date_depart', 'asc', ['D2', 'D4', 'D1', 'D3']],
    // Égalités : le plus récemment modifié reste devant dans les deux sens.
    ['dates décroissantes, égalité stable', 'date_depart', 'desc', ['D3', 'D1', 'D2', 'D4']],
    // Vide vaut 0 ; non numérique se compare « égal ».
    ['montants numériques', 'montant_attendu', 'asc', ['D3', 'D2', 'D1', 'D4']],
    ['texte en collation française', 'destination_consulat', 'asc', ['D2', 'D4', 'D3', 'D1']],
    ['sans colonne : ordre de chargement', '', 'asc', ['D1', 'D2', 'D3', 'D4']],
  ] as const)('%s', (_, colonne, sens, attendus) => {
    expect(codes(trierFiches(fiches, demandes, { colonne, sens }))).toEqual(attendus);
  });

  it('deux écritures d’un même texte (é composé ou non) restent dans l’ordre de chargement', () => {
    const liste = [
      { code_dossier: 'A', destination_consulat: 'E\u0301thiopie' },
      { code_dossier: 'B', destination_consulat: 'Bénin' },
      { code_dossier: 'C', destination_consulat: '\u00c9thiopie' },
      { code_dossier: 'D', destination_consulat: 'E\u0301thiopie' },
    ];
    const ordre = (sens: 'asc' | 'desc') =>
      codes(trierFiches(liste, demandes, { colonne: 'destination_consulat', sens }));
    expect([ordre('asc'), ordre('desc')]).toEqual([
      ['B', 'A', 'C', 'D'],
      ['A', 'C', 'D', 'B'],
    ]);
  });

  it('compare 100 après 9 (nombres, pas texte)', () => {
    const liste = [{ montant_attendu: 100 }, { montant_attendu: 9 }, { montant_attendu: 25 }];
    expect(
      trierFiches(liste, demandes, { colonne: 'montant_attendu', sens: 'asc' }).map(
        (f) => f.montant_attendu,
      ),
    ).toEqual([9, 25, 100]);
  });

  it('bascule : même colonne inverse, nouvelle colonne repart croissante', () => {
    expect(basculerTri({ colonne: 'a', sens: 'asc' }, 'a')).toEqual({ colonne: 'a', sens: 'desc' });
    expect(basculerTri({ colonne: 'a', sens: 'desc' }, 'a')).toEqual({ colonne: 'a', sens: 'asc' });
    expect(basculerTri({ colonne: 'a', sens: 'desc' }, 'b')).toEqual({ colonne: 'b', sens: 'asc' });
  });
});

describe('largeurs de colonnes', () => {
  const champCode = demandes.champs.find((c) => c.cle === 'code_dossier');
  const mesures = (codesDossier: string[]) => {
    const vus: string[] = [];
    const [largeur] = largeursColonnes(
      [champCode],
      ['code_dossier'],
      codesDossier.map((code_dossier) => ({ code_dossier })),
      'FCFA',
      (texte, gras) => {
        if (!gras) vus.push(texte);
        return texte === 'ÉTROIT-MAIS-LONG' ? 10 : texte.length * 7;
      },
    );
    return { vus, fixe: largeur!.fixe };
  };

  it.each([
    // 30 codes distincts de 1 à 30 caractères : les 24 plus longs sont mesurés, pas les autres.
    [
      'longueurs toutes différentes',
      Array.from({ length: 30 }, (_, i) => 'x'.repeat(i + 1)),
      Array.from({ length: 24 }, (_, i) => 'x'.repeat(i + 7)),
    ],
    // Égalités au seuil : les premiers rencontrés ; les doublons ne comptent qu'une fois.
    [
      'égalités et doublons',
      [
        ...Array.from({ length: 20 }, (_, i) => `L${String(i).padStart(3, '0')}`),
        'court',
        ...Array.from({ length: 10 }, (_, i) => `M${i}${i}`),
        'L000',
      ],
      [
        ...Array.from({ length: 20 }, (_, i) => `L${String(i).padStart(3, '0')}`),
        'court',
        'M00',
        'M11',
        'M22',
      ],
    ],
  ])('%s', (_, codesDossier, attendus) => {
    expect(new Set(mesures(codesDossier).vus)).toEqual(new Set(attendus));
  });

  it('prend la plus grande mesure parmi les plus longs, même si ce n’est pas le plus long', () => {
    const { fixe } = mesures(['ÉTROIT-MAIS-LONG', 'MOYEN-123', 'A']);
    // « MOYEN-123 » : 9 × 7 px, plus 4 % et les 26 px de marge de cellule.
    expect(fixe).toBe(Math.ceil(63 * 1.04 + 26));
  });

  it('une valeur démesurée ne dépasse pas le plafond de la colonne', () => {
    expect(mesures(['A'.repeat(5000), 'DOS-1']).fixe).toBe(LARGEUR_MAXIMUM);
  });
});

describe('indicateurs et ligne de compte', () => {
  const exemples = demandes.exemples.map((e, i) => ({
    ...e,
    reste_a_payer: Math.max(0, Number(e.montant_attendu) - Number(e.montant_verse)),
    est_exemple: true,
    id: `ex-${i}`,
  }));

  it('avec seulement des exemples : chiffres des exemples et mention (exemples)', () => {
    expect(cartesIndicateurs(demandes, exemples, 'FCFA').map((c) => c.valeur)).toEqual([
      '248 000 FCFA',
      '50 000 FCFA',
      '2',
      '3',
    ]);
    expect(ligneCompte(exemples, true)).toBe('3 éléments (exemples)');
  });

  it('dès qu’une vraie fiche est listée, les exemples ne comptent plus', () => {
    const reelle = {
      code_dossier: 'R',
      montant_verse: 1000,
      reste_a_payer: 0,
      statut: 'Visa accordé',
      est_exemple: false,
    };
    const cartes = cartesIndicateurs(demandes, [...exemples, reelle], 'CDF');
    expect(cartes.map((c) => c.valeur)).toEqual(['1 000 CDF', '0 CDF', '0', '1']);
    expect(ligneCompte([...exemples, reelle], false)).toBe('4 éléments · Lecture seule');
  });

  it('budget : entrées, sorties, solde', () => {
    const ex = budget.exemples.map((e) => ({ ...e, est_exemple: true }));
    expect(cartesIndicateurs(budget, ex, 'FCFA').map((c) => c.valeur)).toEqual([
      '2 200 000 FCFA',
      '113 000 FCFA',
      '2 087 000 FCFA',
      '1',
    ]);
  });

  it.each([
    [0, '0 élément'],
    [1, '1 élément'],
    [2, '2 éléments'],
    [10047, '10 047 éléments'],
  ])('compte %i', (n, attendu) => {
    expect(
      ligneCompte(
        Array.from({ length: n }, () => ({ est_exemple: false })),
        true,
      ),
    ).toBe(attendu);
  });
});

describe('barre de sélection', () => {
  it('compte les lignes cochées parmi les lignes affichées, groupées par milliers', () => {
    expect(texteSelection(10047, 20000)).toBe(
      '10 047 élément(s) sélectionné(s) sur 20 000 affiché(s)',
    );
  });
});

describe('clé d’affichage et badge', () => {
  it.each([
    ['module1', 'code_dossier'],
    ['module2', 'code_piece'],
    ['module3', 'code_rdv'],
    ['module4', 'code_prestation'],
    ['module5', 'designation'],
  ])('%s donne la valeur de %s', (id, cle) => {
    const module = moduleParId(id);
    const fiche: ValeursFiche = { id: 'uuid' };
    for (const champ of module.champs) fiche[champ.cle] = `val-${champ.cle}`;
    expect(cleAffichage(fiche)).toBe(`val-${cle}`);
  });

  it('retombe sur l’id quand rien n’est renseigné', () => {
    expect(cleAffichage({ id: 'x-1', code_dossier: '  ' })).toBe('x-1');
  });

  it.each([
    ['Confirmé', 'vert'],
    ['Confirmé / Émis', 'vert'],
    ['Payé', 'vert'],
    ['En cours', 'orange'],
    ['En attente visa', 'orange'],
    ['Réservé annulable', 'rouge'],
    ['Archivé', 'gris'],
    ['Visa accordé', 'bleu'],
    ['Encaissé', 'bleu'],
    [undefined, 'bleu'],
  ])('badge de %s : %s', (statut, couleur) => {
    expect(couleurBadgeStatut(statut)).toBe(couleur);
  });
});

describe('montant du budget dans les listes', () => {
  it('la colonne du montant s’ajoute au bureau comme au téléphone, signée par le sens', () => {
    expect(colonnesAvecMontant(budget, budget.colonnes.slice(0, 6)).at(-1)).toBe('montant_mvt');
    expect(colonnesTelephone(budget)).toContain('montant_mvt');
    expect(
      montantSigne(budget, { type_mouvement: 'Sortie', montant_mvt: 45000 }, 'montant_mvt'),
    ).toBe(-45000);
    expect(
      montantSigne(budget, { type_mouvement: 'Entrée', montant_mvt: 45000 }, 'montant_mvt'),
    ).toBe(45000);
    // Un module sans sens garde ses montants tels quels.
    expect(colonnesAvecMontant(demandes, demandes.colonnes)).toBe(demandes.colonnes);
  });
});
