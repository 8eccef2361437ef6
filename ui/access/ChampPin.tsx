// Champ de code PIN : masqué, clavier numérique, six chiffres au plus, tout autre caractère
// retiré à la frappe. Pas de maxLength : le navigateur couperait un collage « 12 34 56 » avant
// qu'on en ôte les blancs ; la coupe à six se fait après le nettoyage.
import type { JSX } from 'preact';

export interface ProprietesChampPin {
  libelle: string;
  valeur: string;
  surChange: (pin: string) => void;
  /** Création d'un PIN (pas de remplissage par un gestionnaire de mots de passe). */
  nouveau?: boolean;
  placeholder?: string;
  desactive?: boolean;
}

/** Chiffres du texte, puis les six premiers. */
export function chiffresPin(texte: string): string {
  return texte.replace(/\D/g, '').slice(0, 6);
}

export function ChampPin({
  libelle,
  valeur,
  surChange,
  nouveau,
  placeholder,
  desactive,
}: ProprietesChampPin): JSX.Element {
  return (
    <label class="tx-champ">
      <span class="tx-libelle">{libelle}</span>
      <input
        class="tx-saisie tx-saisie--pin"
        type="password"
        inputMode="numeric"
        pattern="[0-9]*"
        autoComplete={nouveau ? 'new-password' : 'current-password'}
        placeholder={placeholder}
        disabled={desactive}
        value={valeur}
        onInput={(e) => {
          const champ = e.currentTarget;
          const propre = chiffresPin(champ.value);
          // Le champ est réécrit même quand l'état ne change pas (lettre refusée).
          if (champ.value !== propre) champ.value = propre;
          surChange(propre);
        }}
      />
    </label>
  );
}
