import { describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import { avertissementsFormulaire } from './avertissements';
import { nettoyerSaisieNombre, valeurSaisieNombre } from './saisieNombre';
import { premiereErreurCreationRapide, validerChamps } from './validation';

const demandes = moduleParId('module1');
const frais = demandes.champs.filter((c) => c.cle === 'montant_attendu');

describe('montants au-delà des entiers exacts', () => {
  it.each([
    [
      1e21,
      'Le champ « Frais visa & centre » dépasse la valeur maximale admise (9 007 199 254 740 991).',
    ],
    [
      Number.MAX_SAFE_INTEGER + 2,
      'Le champ « Frais visa & centre » dépasse la valeur maximale admise (9 007 199 254 740 991).',
    ],
    [Number.MAX_SAFE_INTEGER, undefined],
    [-5, 'Le champ « Frais visa & centre » ne peut pas être négatif.'],
  ])('%d est refusé avec %j', (montant, message) => {
    expect(validerChamps(frais, { montant_attendu: montant }).montant_attendu).toBe(message);
    if (montant > 0)
      expect(premiereErreurCreationRapide(frais, { montant_attendu: montant })).toBe(message);
  });
});

describe('montants en unités entières', () => {
  const regle = 'Le champ « Frais visa & centre » se saisit en unités entières, sans décimales.';
  it.each([
    // Valeurs telles que la zone de saisie les rend à partir du texte tapé.
    ['234 567,9', regle],
    ['12,5', regle],
    ['12,00', undefined],
    ['85 000', undefined],
  ])('%j tapé', (tape, message) => {
    const valeur = valeurSaisieNombre(nettoyerSaisieNombre(tape));
    expect(validerChamps(frais, { montant_attendu: valeur }).montant_attendu).toBe(message);
    expect(premiereErreurCreationRapide(frais, { montant_attendu: valeur })).toBe(message);
  });

  it('les décimales se disent dès la frappe, sans trop-perçu calculé sur une valeur arrondie', () => {
    const valeurs = {
      montant_attendu: 85000,
      montant_verse: valeurSaisieNombre(nettoyerSaisieNombre('234 567,9')),
    };
    expect(avertissementsFormulaire(demandes, valeurs, 'FCFA')).toEqual({
      montant_verse: 'Le champ « Déjà réglé » se saisit en unités entières, sans décimales.',
    });
  });
});

describe('réglé au-delà du dû', () => {
  const depart = moduleParId('module4');
  it.each([
    [100000, 150000, true],
    [100000, 100000, false],
    ['', 5000, true],
    [100000, '', false],
  ])('dû %j, réglé %j : averti %s', (du, verse, averti) => {
    const avertissements = avertissementsFormulaire(
      depart,
      { montant_attendu: du, montant_verse: verse },
      'FCFA',
    );
    expect(avertissements.montant_verse !== undefined).toBe(averti);
  });
  it('nomme les deux montants sans bloquer l’enregistrement', () => {
    const valeurs = { montant_attendu: 100000, montant_verse: 150000 };
    expect(validerChamps(depart.champs, valeurs).montant_verse).toBeUndefined();
    expect(
      avertissementsFormulaire(depart, { montant_attendu: 100000, montant_verse: 150000 }, 'FCFA')
        .montant_verse,
    ).toBe(
      "« Déjà payé » (150 000 FCFA) dépasse « Coût prévu » (100 000 FCFA) : vérifiez le montant avant d'enregistrer.",
    );
  });
});
