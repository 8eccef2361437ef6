// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { drapeauxPourRole } from '../../access/roles';
import { useNavigation, type OptionsNavigation } from './useNavigation';

function monter(role = 'proprietaire', collaborateur = false) {
  window.scrollTo = vi.fn();
  const surArrivee = vi.fn();
  const options: OptionsNavigation = {
    drapeaux: drapeauxPourRole(role, collaborateur),
    collaborateur,
    surArrivee,
  };
  const rendu = renderHook(() => useNavigation(options));
  return { nav: () => rendu.result.current, surArrivee };
}

afterEach(() => document.body.replaceChildren());

describe('navigation de la coquille', () => {
  it('retient une navigation derrière un formulaire modifié : « Continuer la saisie » la jette, « Quitter sans enregistrer » la joue', () => {
    const { nav } = monter();
    act(() => nav().ouvrirModule('module1'));
    act(() => nav().signalerFormulaireModifie(true));
    act(() => nav().ouvrirModule('module2'));
    expect(nav().etat.enAttente).not.toBeNull();
    expect(nav().etat.moduleId).toBe('module1');
    act(() => nav().continuerSaisie());
    expect(nav().etat).toMatchObject({
      enAttente: null,
      moduleId: 'module1',
      formulaireModifie: true,
    });
    act(() => nav().ouvrirModule('module2'));
    act(() => nav().quitterSansEnregistrer());
    expect(nav().etat).toMatchObject({
      enAttente: null,
      ecran: 'module',
      moduleId: 'module2',
      formulaireModifie: false,
    });
    expect(nav().etat.pile).toEqual([
      { ecran: 'accueil' },
      { ecran: 'module', moduleId: 'module1' },
    ]);
  });

  it('des paramètres modifiés retiennent la sortie, par un menu comme par le retour', () => {
    const { nav } = monter();
    act(() => nav().allerA('parametres'));
    act(() => nav().signalerFormulaireModifie(true));
    act(() => nav().allerA('journal'));
    expect(nav().etat).toMatchObject({ ecran: 'parametres' });
    expect(nav().etat.enAttente).not.toBeNull();
    act(() => nav().continuerSaisie());
    act(() => nav().retour());
    expect(nav().etat.ecran).toBe('parametres');
    act(() => nav().quitterSansEnregistrer());
    expect(nav().etat).toMatchObject({ ecran: 'accueil', formulaireModifie: false });
  });

  it.each([
    ['gestionnaire', false, 'parametres', 'accueil'],
    ['gestionnaire', false, 'journal', 'journal'],
    ['operateur', false, 'journal', 'accueil'],
    ['proprietaire', true, 'journal', 'accueil'],
    ['lecteur', false, 'apropos', 'apropos'],
  ])('%s (collaborateur : %s) vers %s reste sur %s', (role, collaborateur, cible, attendu) => {
    const { nav } = monter(role, collaborateur);
    act(() => nav().allerA(cible as 'parametres'));
    expect(nav().etat.ecran).toBe(attendu);
  });

  it('le retour ferme d’abord les menus, puis laisse l’écran de module l’intercepter, puis dépile', () => {
    const { nav, surArrivee } = monter();
    act(() => nav().ouvrirModule('module1'));
    act(() => nav().basculerMenuModules());
    act(() => nav().retour());
    expect(nav().etat).toMatchObject({ ecran: 'module', menuModulesOuvert: false });

    const intercepter = (e: Event) => e.preventDefault();
    window.addEventListener('tolvex-back-module', intercepter, { once: true });
    act(() => nav().retour());
    expect(nav().etat.ecran).toBe('module');

    act(() => nav().retour());
    expect(nav().etat.ecran).toBe('accueil');
    expect(surArrivee).toHaveBeenLastCalledWith('accueil');
  });

  it('le retour avec un calendrier ouvert ne fait que le fermer', () => {
    const { nav } = monter();
    act(() => nav().allerA('apropos'));
    const calendrier = document.createElement('div');
    calendrier.className = 'tolvex-cal-popover';
    document.body.append(calendrier);
    const fermeture = vi.fn();
    window.addEventListener('tolvex-back-cal', fermeture, { once: true });
    act(() => nav().retour());
    expect(fermeture).toHaveBeenCalledOnce();
    expect(nav().etat.ecran).toBe('apropos');
  });
});
