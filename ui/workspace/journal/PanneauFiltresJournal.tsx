// Filtres du journal : utilisateur, action, module et dates (la saisie de date des formulaires).
// Au téléphone, les cinq champs se replient derrière un seul bouton « Filtres ».
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { MODULES } from '../../core/catalogue';
import { useDispositionTelephone } from '../../composants/disposition-telephone';
import { ACTIONS_JOURNAL } from '../../store/actions';
import { SaisieDate } from '../saisie-date/SaisieDate';
import type { FiltresJournal } from './vueJournal';

export interface ProprietesPanneauFiltresJournal {
  filtres: FiltresJournal;
  utilisateurs: readonly string[];
  surFiltrer: (changement: Partial<FiltresJournal>) => void;
}

function Choix({
  libelle,
  valeur,
  options,
  surChoix,
}: {
  libelle: string;
  valeur: string;
  options: readonly (readonly [string, string])[];
  surChoix: (v: string) => void;
}): JSX.Element {
  return (
    <label class="tx-champ">
      <span class="tx-libelle">{libelle}</span>
      <select class="tx-saisie" value={valeur} onChange={(e) => surChoix(e.currentTarget.value)}>
        <option value="">Tous</option>
        {options.map(([v, l]) => (
          <option key={v} value={v}>
            {l}
          </option>
        ))}
      </select>
    </label>
  );
}

export function PanneauFiltresJournal({
  filtres,
  utilisateurs,
  surFiltrer,
}: ProprietesPanneauFiltresJournal): JSX.Element {
  const telephone = useDispositionTelephone();
  const [ouvert, setOuvert] = useState(false);
  const actifs = Object.values(filtres).filter((v) => v !== '').length;
  const champs = (
    <div
      id="tx-journal-filtres"
      class="tx-journal__filtres"
      role="group"
      aria-label="Filtres du journal"
    >
      <Choix
        libelle="Utilisateur"
        valeur={filtres.utilisateur}
        options={utilisateurs.map((u) => [u, u] as const)}
        surChoix={(utilisateur) => surFiltrer({ utilisateur })}
      />
      <Choix
        libelle="Action"
        valeur={filtres.action}
        options={ACTIONS_JOURNAL.map((a) => [a, a] as const)}
        surChoix={(action) => surFiltrer({ action })}
      />
      <Choix
        libelle="Module"
        valeur={filtres.table}
        options={MODULES.map((m) => [m.table, m.nom] as const)}
        surChoix={(table) => surFiltrer({ table })}
      />
      <SaisieDate
        id="journal-du"
        libelle="Du"
        valeur={filtres.du}
        surChangement={(du) => surFiltrer({ du })}
      />
      <SaisieDate
        id="journal-au"
        libelle="Au"
        valeur={filtres.au}
        surChangement={(au) => surFiltrer({ au })}
      />
    </div>
  );
  if (!telephone) return champs;
  return (
    <div class="tx-journal__volet">
      <button
        type="button"
        class="tx-bouton tx-bouton--petit"
        aria-expanded={ouvert}
        aria-controls="tx-journal-filtres"
        onClick={() => setOuvert((o) => !o)}
      >
        Filtres {ouvert ? '▴' : '▾'}
        {actifs > 0 && <span class="tx-badge tx-badge--bleu">{actifs}</span>}
      </button>
      {ouvert && champs}
    </div>
  );
}
