import { describe, expect, it } from 'vitest';
import { MODULES, moduleParId } from '../../core/catalogue';
import {
  corriger,
  messageEvaluation,
  progressionApresEvaluation,
  progressionsApprenant,
} from './progression';
import { questionsEvaluation } from './questions';
import { champsARenseigner } from './sujetsAide';

const demandes = moduleParId('module1');
const questions = questionsEvaluation(demandes);
const bonnes: Record<string, number> = Object.fromEntries(questions.map((q) => [q.id, q.correcte]));

describe('évaluation', () => {
  it('questions tirées du catalogue', () => {
    expect(questions.map((q) => q.options[q.correcte])).toEqual([
      'Dossier visa consulaire',
      'Code dossier',
      'Fiche de suivi consulaire et calendrier anti-refus A4',
      "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
      "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
    ]);
  });

  it.each([
    [
      5,
      20,
      'Évaluation réussie pour « Demandes de visa et consulats » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !',
    ],
    [
      4,
      16,
      'Évaluation réussie pour « Demandes de visa et consulats » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !',
    ],
    [
      3,
      12,
      'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    ],
  ])('%i bonnes réponses donnent %i/20', (n, score, message) => {
    const reponses = { ...bonnes };
    for (const q of questions.slice(n)) reponses[q.id] = (q.correcte + 1) % 3;
    const correction = corriger(questions, reponses);
    expect(correction).toEqual({ correctes: n, score });
    expect(messageEvaluation(demandes.nom, correction)).toBe(message);
  });
});

describe('progression', () => {
  it('un échec crée la référence ; une réussite date ; un score plus bas ne baisse rien', () => {
    const echec = progressionApresEvaluation(
      'Awa K.',
      'module1',
      undefined,
      12,
      '01/03/2027',
      1_700_000_004_321,
    );
    expect(echec).toEqual({
      id: 'Awa K.::module1',
      apprenant_id: 'Awa K.',
      module_id: 'module1',
      etat: 'en_cours',
      note: 12,
      reference: 'CERT-KRN-MODULE1-4321',
    });

    const reussite = progressionApresEvaluation(
      'Awa K.',
      'module1',
      echec,
      16,
      '02/03/2027',
      1_700_000_009_999,
    );
    expect(reussite).toMatchObject({
      etat: 'reussi',
      note: 16,
      date_reussite: '02/03/2027',
      date_delivrance: '02/03/2027',
      reference: 'CERT-KRN-MODULE1-4321',
    });

    const rechute = progressionApresEvaluation(
      'Awa K.',
      'module1',
      reussite,
      8,
      '09/03/2027',
      1_700_000_000_001,
    );
    expect(rechute).toEqual(reussite);
  });

  it('lit les enregistrements de l’apprenant seulement, champ par champ', () => {
    const lues = progressionsApprenant(
      [
        { apprenant_id: 'A', module_id: 'module1', note: 16, reference: 'R', date_reussite: 5 },
        { apprenant_id: 'B', module_id: 'module2', note: 20 },
        { apprenant_id: 'A', module_id: 3, note: 20 },
        null,
      ],
      'A',
    );
    expect([...lues.entries()]).toEqual([['module1', { note: 16, reference: 'R' }]]);
  });
});

describe('aide', () => {
  it('champs obligatoires des Demandes', () => {
    expect(champsARenseigner(demandes)).toBe(
      'Code dossier, Pays & Consulat, Catégorie visa, N° formulaire officiel, Date départ prévue, Durée séjour (j), Frais visa & centre, Déjà réglé, Statut dossier',
    );
    expect(
      champsARenseigner({
        ...MODULES[1]!,
        champs: MODULES[1]!.champs.map((c) => ({ ...c, obligatoire: false })),
      }),
    ).toBe('Réf. pièce, Date échéance / validité, Dossier visa, Bloc consulaire');
  });
});
