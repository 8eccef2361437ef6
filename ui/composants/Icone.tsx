// Icône monochrome du dossier `icones` : un masque peint avec la couleur du texte, si bien
// qu'elle suit le thème (claire en sombre) et devient blanche dans un bouton primaire.
import type { JSX } from 'preact';

export interface ProprietesIcone {
  /** Nom du fichier SVG sans extension (`icone` du catalogue ou icône de la coquille). */
  nom: string;
  /** Côté en pixels (20 par défaut). */
  taille?: number;
  /** Texte alternatif ; sans lui l'icône est décorative et cachée des lecteurs d'écran. */
  titre?: string;
  class?: string;
}

export function Icone({ nom, taille = 20, titre, class: classe }: ProprietesIcone): JSX.Element {
  const image = `url("./icones/${nom}.svg")`;
  return (
    <span
      class={classe ? `tx-icone ${classe}` : 'tx-icone'}
      data-icone={nom}
      role={titre ? 'img' : undefined}
      aria-label={titre}
      aria-hidden={titre ? undefined : 'true'}
      style={{
        width: `${taille}px`,
        height: `${taille}px`,
        maskImage: image,
        WebkitMaskImage: image,
      }}
    />
  );
}
