// Panneau flottant à sections (menu des modules en haut à gauche, menu « Plus » en bas à droite),
// posé sur un voile transparent qui le ferme au clic extérieur.
import type { JSX } from 'preact';
import { useEffect } from 'preact/hooks';
import { Icone } from '../../composants/Icone';
import type { SectionMenu } from './entrees-menus';

export interface ProprietesMenuFlottant {
  nom: string;
  position: 'haut-gauche' | 'bas-droite';
  sections: SectionMenu[];
  /** Requête média au-delà de laquelle le menu n'a plus de bouton : il se ferme alors seul. */
  fermerSi?: string;
  surFermer: () => void;
}

export function MenuFlottant({
  nom,
  position,
  sections,
  fermerSi,
  surFermer,
}: ProprietesMenuFlottant): JSX.Element {
  // Échap ferme le menu ; passer la largeur où il n'a plus lieu d'être aussi, sans quoi son voile
  // transparent resterait posé sur la page et avalerait le clic suivant.
  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape') surFermer();
    };
    document.addEventListener('keydown', touche);
    const requete = fermerSi ? window.matchMedia(fermerSi) : null;
    const largeur = () => {
      if (requete?.matches) surFermer();
    };
    largeur();
    requete?.addEventListener('change', largeur);
    return () => {
      document.removeEventListener('keydown', touche);
      requete?.removeEventListener('change', largeur);
    };
  }, [fermerSi, surFermer]);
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
