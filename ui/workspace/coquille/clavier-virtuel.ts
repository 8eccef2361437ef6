// Détection du clavier virtuel sur fenêtre étroite : la classe tolvex-kb-open masque la
// navigation du bas pendant la saisie.
import { useEffect } from 'preact/hooks';

const CHAMPS_SANS_CLAVIER = new Set([
  'checkbox',
  'radio',
  'range',
  'file',
  'button',
  'submit',
  'reset',
  'color',
  'image',
]);

function focusDansSaisie(): boolean {
  const element = document.activeElement;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  return element instanceof HTMLInputElement && !CHAMPS_SANS_CLAVIER.has(element.type);
}

export function clavierOuvert(
  largeur: number,
  hauteurVisible: number,
  hauteurFenetre: number,
  saisie: boolean,
): boolean {
  if (largeur >= 640) return false;
  return hauteurVisible < hauteurFenetre * 0.78 || saisie;
}

export function useClavierVirtuel(): void {
  useEffect(() => {
    const racine = document.documentElement;
    let minuterie = 0;
    const evaluer = () => {
      const hauteurVisible = window.visualViewport?.height ?? window.innerHeight;
      racine.classList.toggle(
        'tolvex-kb-open',
        clavierOuvert(window.innerWidth, hauteurVisible, window.innerHeight, focusDansSaisie()),
      );
    };
    const apresSortie = () => {
      clearTimeout(minuterie);
      minuterie = window.setTimeout(evaluer, 40);
    };
    window.visualViewport?.addEventListener('resize', evaluer);
    window.addEventListener('resize', evaluer);
    document.addEventListener('focusin', evaluer);
    document.addEventListener('focusout', apresSortie);
    evaluer();
    return () => {
      clearTimeout(minuterie);
      window.visualViewport?.removeEventListener('resize', evaluer);
      window.removeEventListener('resize', evaluer);
      document.removeEventListener('focusin', evaluer);
      document.removeEventListener('focusout', apresSortie);
      racine.classList.remove('tolvex-kb-open');
    };
  }, []);
}
