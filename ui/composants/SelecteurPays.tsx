// Choix d'un pays de la table PAYS : « nom (indicatif — devise affichée) ».
import type { JSX } from 'preact';
import { libellePays, PAYS } from '../core/pays';

export interface ProprietesSelecteurPays {
  libelle: string;
  valeur: string;
  surChoix: (code: string) => void;
}

export function SelecteurPays({ libelle, valeur, surChoix }: ProprietesSelecteurPays): JSX.Element {
  return (
    <label class="tx-champ">
      <span class="tx-libelle">{libelle}</span>
      <select class="tx-saisie" value={valeur} onChange={(e) => surChoix(e.currentTarget.value)}>
        {PAYS.map((p) => (
          <option key={p.code} value={p.code}>
            {libellePays(p)}
          </option>
        ))}
      </select>
    </label>
  );
}
