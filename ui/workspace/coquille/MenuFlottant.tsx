// Panneau flottant à sections (menu des modules en haut à gauche, menu « Plus » en bas à droite),
// posé sur un voile transparent qui le ferme au clic extérieur.
import type { JSX } from 'preact';
import { Icone } from '../commun/Icone';
import type { SectionMenu } from './entrees-menus';

export interface ProprietesMenuFlottant {
  nom: string;
  position: 'haut-gauche' | 'bas-droite';
  sections: SectionMenu[];
  surFermer: () => void;
}

export function MenuFlottant({
  nom,
  position,
  sections,
  surFermer,
}: ProprietesMenuFlottant): JSX.Element {
  return (
    <>
      <div class="tx-menu-voile" onClick={surFermer} />
      <nav class={`tx-menu tx-menu--${position}`} aria-label={nom}>
        {sections
          .filter((s) => s.entrees.length > 0)
          .map((section) => (
            <div class="tx-menu__section" key={section.titre}>
              <div class="tx-menu__titre">{section.titre}</div>
              {section.entrees.map((e) => (
                <button
                  key={e.cle}
                  type="button"
                  class={`tx-menu__entree${e.actif ? ' tx-menu__entree--actif' : ''}${e.danger ? ' tx-menu__entree--danger' : ''}`}
                  aria-current={e.actif ? 'page' : undefined}
                  onClick={e.action}
                >
                  <Icone nom={e.icone} taille={18} />
                  <span>{e.libelle}</span>
                </button>
              ))}
            </div>
          ))}
      </nav>
    </>
  );
}
