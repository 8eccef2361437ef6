// Zone numérique : clavier numérique, valeur groupée par milliers hors du focus, brute pendant la frappe.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { formaterSaisieNombre } from '../../../core/nombres';
import type { TypeChamp } from '../../../core/types';
import { nettoyerSaisieNombre, valeurSaisieNombre } from './saisieNombre';

export interface ProprietesSaisieNombre {
  id: string;
  type: TypeChamp;
  valeur: unknown;
  placeholder?: string;
  invalide?: boolean;
  titre?: string;
  surChangement: (valeur: number | '') => void;
}

export function SaisieNombre({
  id,
  type,
  valeur,
  placeholder,
  invalide,
  titre,
  surChangement,
}: ProprietesSaisieNombre): JSX.Element {
  const decimal = type === 'decimal';
  // Texte tapé, gardé tant que la zone a le focus (un « - » seul reste visible).
  const [frappe, setFrappe] = useState<string | null>(null);
  const affiche = frappe ?? formaterSaisieNombre(valeur, type, false);
  return (
    <input
      id={id}
      name={id}
      class="tx-saisie"
      type="text"
      inputMode={decimal ? 'decimal' : 'numeric'}
      autoComplete="off"
      placeholder={placeholder}
      title={titre}
      aria-invalid={invalide ? 'true' : undefined}
      value={affiche}
      onFocus={() => setFrappe(formaterSaisieNombre(valeur, type, true))}
      onBlur={() => setFrappe(null)}
      onInput={(e) => {
        const propre = nettoyerSaisieNombre(e.currentTarget.value, decimal);
        e.currentTarget.value = propre;
        setFrappe(propre);
        surChangement(valeurSaisieNombre(propre, decimal));
      }}
    />
  );
}
