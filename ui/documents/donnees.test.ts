import { describe, expect, it } from 'vitest';
import { moduleParId } from '../core/catalogue';
import type { ValeursFiche } from '../core/types';
import { STRUCTURE_DEFAUT } from '../core/structure';
import { dispositionParDefaut } from './disposition';
import { colonnesListe, donneesFiche, donneesListe, donneesVierge } from './donnees';
import { taillePoliceTableau } from './pdf/rendu';

const ctx = { structure: { ...STRUCTURE_DEFAUT }, devise: 'FCFA', dateDocument: '14/03/2027' };
const demandes = moduleParId('module1');
const budget = moduleParId('module5');

const mouvement = (
  id: string,
  montant: unknown,
  sens = 'Sortie',
  statut = 'Payé',
): ValeursFiche => ({
  id,
  reference_mvt: `CAI-${id}`,
  date_mvt: '01/02/2027',
  type_mouvement: sens,
  montant_mvt: montant,
  statut,
});

const detail = (entrees: string, sorties: string, solde: string) =>
  `Total entrées : ${entrees} FCFA\nTotal sorties : ${sorties} FCFA\nSolde net : ${solde} FCFA`.replace(
    /(\d) (?=\d|FCFA)/g,
    '$1\u00a0',
  );

describe('données de liste', () => {
  it.each([
    [
      'une fiche : pas de totaux, référence de première colonne',
      [mouvement('a', 10)],
      'landscape',
      undefined,
      'CAI-a',
    ],
    [
      // Calcul à la main : entrées 1 500 + 2 500, sorties 700 ; l'annulée sort des sommes.
      'budget en paysage : entrées, sorties et solde, jamais leur somme',
      [
        mouvement('a', 1500, 'Entrée'),
        mouvement('b', '2 500', 'ENTRÉE'),
        mouvement('c', 700),
        mouvement('d', 9000, 'Entrée', 'Annulée'),
      ],
      'landscape',
      ['TOTAL (4)', detail('4 000', '700', '3 300')],
      undefined,
    ],
    [
      'budget en déficit, montant illisible compté 0',
      [mouvement('a', 'abc', 'Entrée'), mouvement('b', 7)],
      'landscape',
      ['TOTAL (2)', detail('0', '7', '-7')],
      undefined,
    ],
    [
      'Budget en portrait : pas de colonne de montant, pas de totaux',
      [mouvement('a', 1), mouvement('b', 2)],
      'portrait',
      undefined,
      undefined,
    ],
  ] as const)('%s', (_cas, fiches, orientation, totaux, reference) => {
    const d = donneesListe(budget, fiches, 'Sélection', orientation, dispositionParDefaut(), ctx);
    expect(d.reference).toBe(reference);
    if (!totaux) expect(d.ligneTotaux).toBeUndefined();
    else {
      expect(d.ligneTotaux?.[0]).toBe(totaux[0]);
      expect(d.ligneTotaux?.[d.entetes.indexOf('Montant')]).toBe(totaux[1]);
    }
  });

  it('exemples du budget : le TOTAL reprend les indicateurs ; ailleurs chaque colonne est sommée', () => {
    const d = donneesListe(
      budget,
      budget.exemples.map((f, i) => ({ ...f, id: `ex-${i}` })),
      'État',
      'landscape',
      dispositionParDefaut(),
      ctx,
    );
    expect(d.ligneTotaux?.[d.entetes.indexOf('Montant')]).toBe(
      detail('2 200 000', '113 000', '2 087 000'),
    );
    const demandesListe = donneesListe(
      demandes,
      [
        { id: 'a', montant_attendu: 1000, montant_verse: '250' },
        { id: 'b', montant_attendu: 500, montant_verse: 'abc' },
      ],
      'État',
      'landscape',
      dispositionParDefaut(),
      ctx,
    );
    const total = (libelle: string) =>
      demandesListe.ligneTotaux?.[demandesListe.entetes.indexOf(libelle)];
    expect(total('Frais visa & centre')).toBe('1 500 FCFA');
    expect(total('Déjà réglé')).toBe('250 FCFA');
  });

  it('colonnes : six en portrait, complétées jusqu’à neuf en paysage sans zone de texte', () => {
    expect(colonnesListe(budget, 'portrait')).toEqual([...budget.colonnes]);
    const paysage = colonnesListe(budget, 'landscape');
    expect(paysage).toHaveLength(9);
    expect(paysage.slice(0, 6)).toEqual([...budget.colonnes]);
    expect(paysage).toContain('montant_mvt');
    expect(paysage).not.toContain('observations');
  });

  it('alignements : défaut par colonne, réglage de cellule repris', () => {
    const disposition = {
      ...dispositionParDefaut(),
      cellules: { 'b::reference_mvt': { h: 'right' as const, v: 'top' as const } },
    };
    const d = donneesListe(
      budget,
      [mouvement('a', 1), mouvement('b', 2)],
      'T',
      'portrait',
      disposition,
      ctx,
    );
    expect(d.alignements).toEqual(['center', 'center', 'left', 'left', 'left', 'left']);
    expect(d.alignementsCellules?.[1][0]).toEqual({ h: 'right', v: 'top', pad: 'normal' });
    expect(d.alignementsCellules?.[0][0]).toEqual({ h: 'center', v: 'middle', pad: 'normal' });
  });
});

describe('fiche et fiche vierge', () => {
  const fiche: ValeursFiche = {
    id: 'abcdef123456',
    destination_consulat: '  Dakar  ',
    montant_attendu: 85000,
  };
  it('fiche en portrait : une paire par ligne, montants en texte, tiret pour le vide', () => {
    const d = donneesFiche(demandes, fiche, 'portrait', ctx);
    expect(d.entetes).toEqual(['Rubrique', 'Information enregistrée']);
    expect(d.lignes).toHaveLength(demandes.champs.length);
    expect(d.lignes[0]).toEqual(['Code dossier', '—']);
    expect(d.lignes[1]).toEqual(['Pays & Consulat', 'Dakar']);
    expect(d.lignes.find((l) => l[0] === 'Frais visa & centre')?.[1]).toBe('85 000 FCFA');
    expect(d.reference).toBe('abcdef12');
  });

  it('fiche en paysage : paires coupées en deux moitiés, la dernière droite vide', () => {
    const n = demandes.champs.length;
    const d = donneesFiche(demandes, fiche, 'landscape', ctx);
    expect(d.lignes).toHaveLength(Math.ceil(n / 2));
    expect(d.lignes[0][2]).toBe(demandes.champs[Math.ceil(n / 2)].libelle);
    if (n % 2 === 1) expect(d.lignes.at(-1)?.slice(2)).toEqual(['', '']);
    expect(d.largeursColonnes).toEqual(['19%', '31%', '19%', '31%']);
  });

  it.each([
    ['portrait', 5, 12],
    ['landscape', 8, 10],
  ] as const)(
    'fiche vierge en %s : %i champs, %i lignes numérotées',
    (orientation, champs, lignes) => {
      const d = donneesVierge(demandes, orientation, ctx);
      expect(d.entetes).toHaveLength(champs + 3);
      expect(d.entetes[0]).toBe('Repère');
      expect(d.entetes.slice(-2)).toEqual(['Reporté', 'Réf. app']);
      expect(d.entetes).not.toContain('Reste frais');
      expect(d.lignes).toHaveLength(lignes);
      expect(d.lignes[lignes - 1]).toEqual([String(lignes), ...Array(champs).fill(''), '[ ]', '']);
      expect(d.signable).toBe(false);
      expect(d.titre).toBe(`Fiche de saisie vierge — ${demandes.nom}`);
    },
  );
});

describe('taille de police du tableau PDF', () => {
  it.each([
    [9, false, 8],
    [7, false, 8.5],
    [6, true, 8.2],
    [2, true, 9],
    [0, true, 9],
  ])('%i colonnes (portrait %s) : %d pt', (n, portrait, taille) => {
    expect(taillePoliceTableau(n, portrait)).toBe(taille);
  });
});
