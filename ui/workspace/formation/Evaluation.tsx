// Évaluation d'un module : cinq questions à choix unique, corrigée et notée sur 20.
import type { JSX } from 'preact';
import type { DefinitionModule } from '../../core/types';
import type { QuestionEvaluation } from './questions';

export interface ProprietesEvaluation {
  module: DefinitionModule;
  questions: readonly QuestionEvaluation[];
  reponses: Readonly<Record<string, number>>;
  /** Après la correction : réponses figées, chaque question dit si elle était juste. */
  corrigee: boolean;
  surReponse: (question: string, option: number) => void;
  surAnnuler: () => void;
  surCorriger: () => void;
}

export function Evaluation({
  module,
  questions,
  reponses,
  corrigee,
  surReponse,
  surAnnuler,
  surCorriger,
}: ProprietesEvaluation): JSX.Element {
  return (
    <form
      class="tx-carte tx-formation__quiz"
      onSubmit={(e) => {
        e.preventDefault();
        surCorriger();
      }}
    >
      <h3 class="tx-carte__titre">Évaluation vérifiée — {module.nom} (notée sur 20)</h3>
      {questions.map((q, i) => (
        <fieldset key={q.id} class="tx-formation__question">
          <legend>
            Question {i + 1}/5 — {q.question}
          </legend>
          {q.options.map((option, rang) => (
            <label key={option} class="tx-formation__option">
              <input
                type="radio"
                name={`${module.id}-${q.id}`}
                checked={reponses[q.id] === rang}
                disabled={corrigee}
                onChange={() => surReponse(q.id, rang)}
              />
              <span>{option}</span>
            </label>
          ))}
          {corrigee &&
            (reponses[q.id] === q.correcte ? (
              <p class="tx-formation__juste">✓ Bonne réponse.</p>
            ) : (
              <p class="tx-formation__faux">
                ✗ Réponse fausse. La bonne réponse : {q.options[q.correcte]}
              </p>
            ))}
        </fieldset>
      ))}
      <div class="tx-formation__quiz-pied">
        <button type="button" class="tx-bouton" onClick={surAnnuler}>
          {corrigee ? 'Fermer' : 'Annuler'}
        </button>
        {!corrigee && (
          <button type="submit" class="tx-bouton tx-bouton--primaire">
            Corriger et noter (/20)
          </button>
        )}
      </div>
    </form>
  );
}
