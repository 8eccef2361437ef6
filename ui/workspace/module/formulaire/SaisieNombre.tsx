// Zone numérique : clavier numérique, valeur groupée par milliers hors du focus, brute pendant la frappe.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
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
  // Texte tapé, gardé tant que la zone a le focus (un « - » seul reste visible).
  const [frappe, setFrappe] = useState<string | null>(null);
  const parPointeur = useRef(false);
  const affiche = frappe ?? formaterSaisieNombre(valeur, type, false);
  return (
    <input
      id={id}
      name={id}
      class="tx-saisie"
      type="text"
      inputMode={type === 'decimal' ? 'decimal' : 'numeric'}
      autoComplete="off"
      placeholder={placeholder}
      title={titre}
      aria-invalid={invalide ? 'true' : undefined}
      value={affiche}
      onPointerDown={() => {
        parPointeur.current = true;
      }}
      onFocus={(e) => {
        // La valeur passe de « 85 000 » à « 85000 » : arrivée au clavier (Tab), toute la valeur
        // reste sélectionnée pour que la frappe la remplace ; au pointeur, le curseur suit le clic.
        const el = e.currentTarget;
        const brute = formaterSaisieNombre(valeur, type, true);
        el.value = brute;
        if (!parPointeur.current) el.setSelectionRange(0, brute.length);
        parPointeur.current = false;
        setFrappe(brute);
      }}
      onBlur={() => setFrappe(null)}
      onInput={(e) => {
        const el = e.currentTarget;
        const propre = nettoyerSaisieNombre(el.value);
        if (el.value !== propre) {
          // Caractères écartés (espaces, lettres) : le curseur garde sa place parmi ceux gardés.
          const curseur = nettoyerSaisieNombre(
            el.value.slice(0, el.selectionStart ?? el.value.length),
          ).length;
          el.value = propre;
          el.setSelectionRange(curseur, curseur);
        }
        setFrappe(propre);
        surChangement(valeurSaisieNombre(propre));
      }}
    />
  );
}
