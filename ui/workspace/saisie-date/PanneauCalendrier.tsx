// Panneau calendrier de la saisie de date : rangée ±10 ans / mois / année, jours de la semaine
// depuis lundi, jours du mois, puis « Aujourd'hui », « Système » et « Fermer ».
import type { JSX } from 'preact';
import {
  ANNEE_MAX,
  ANNEE_MIN,
  bornerAnnee,
  casesDuMois,
  INITIALES_JOURS,
  jourSurligne,
  MOIS,
  texteDate,
  type PositionCalendrier,
} from './calendrier';

export interface ProprietesPanneauCalendrier {
  libelle: string;
  valeur: string;
  position: PositionCalendrier;
  surPosition: (position: PositionCalendrier) => void;
  surChoix: (texte: string) => void;
  surAujourdhui: () => void;
  surSysteme: () => void;
  surFermer: () => void;
}

const ANNEES = Array.from({ length: ANNEE_MAX - ANNEE_MIN + 1 }, (_, i) => ANNEE_MIN + i);

export function PanneauCalendrier(props: ProprietesPanneauCalendrier): JSX.Element {
  const { libelle, valeur, position, surPosition, surChoix } = props;
  const surligne = jourSurligne(valeur, position);
  return (
    <div
      class="tolvex-cal-popover tx-calendrier"
      role="dialog"
      aria-label={`Calendrier ${libelle}`}
    >
      <div class="tx-calendrier__tete">
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          title="Reculer de 10 ans"
          onClick={() => surPosition({ ...position, annee: bornerAnnee(position.annee - 10) })}
        >
          -10a
        </button>
        <select
          class="tx-saisie tx-calendrier__choix"
          aria-label="Mois"
          value={String(position.mois)}
          onChange={(e) => surPosition({ ...position, mois: Number(e.currentTarget.value) })}
        >
          {MOIS.map((nom, i) => (
            <option key={nom} value={String(i)}>
              {nom}
            </option>
          ))}
        </select>
        <select
          class="tx-saisie tx-calendrier__choix"
          aria-label="Année"
          value={String(position.annee)}
          onChange={(e) => surPosition({ ...position, annee: Number(e.currentTarget.value) })}
        >
          {ANNEES.map((annee) => (
            <option key={annee} value={String(annee)}>
              {annee}
            </option>
          ))}
        </select>
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          title="Avancer de 10 ans"
          onClick={() => surPosition({ ...position, annee: bornerAnnee(position.annee + 10) })}
        >
          +10a
        </button>
      </div>
      <div class="tx-calendrier__grille" role="grid">
        {INITIALES_JOURS.map((j) => (
          <span key={j} class="tx-calendrier__jour-semaine" role="columnheader">
            {j}
          </span>
        ))}
        {casesDuMois(position).map((jour, i) =>
          jour === null ? (
            <span key={`v${i}`} />
          ) : (
            <button
              key={jour}
              type="button"
              class={
                jour === surligne
                  ? 'tx-calendrier__jour tx-calendrier__jour--choisi'
                  : 'tx-calendrier__jour'
              }
              aria-pressed={jour === surligne}
              onClick={() => surChoix(texteDate(position.annee, position.mois, jour))}
            >
              {jour}
            </button>
          ),
        )}
      </div>
      <div class="tx-calendrier__pied">
        <button type="button" class="tx-bouton tx-bouton--petit" onClick={props.surAujourdhui}>
          Aujourd'hui
        </button>
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          title="Sélecteur système"
          onClick={props.surSysteme}
        >
          Système
        </button>
        <button
          type="button"
          class="tx-bouton tx-bouton--petit tx-bouton--discret"
          onClick={props.surFermer}
        >
          Fermer
        </button>
      </div>
    </div>
  );
}
