import { describe, expect, it } from 'vitest';
import { editerSaisieDate } from './edition-date';

// Valeur de la zone après la frappe, « | » marquant le curseur laissé par le navigateur.
function frappe(brut: string) {
  const curseur = brut.indexOf('|');
  const r = editerSaisieDate(brut.replace('|', ''), curseur);
  return `${r.texte.slice(0, r.curseur)}|${r.texte.slice(r.curseur)}`;
}

describe('editerSaisieDate', () => {
  it.each([
    // Jour sélectionné puis retapé : « 0 » puis « 5 » restent dans le jour.
    ['jour remplacé, premier chiffre', '0|/12/2026', '0|/12/2026'],
    ['jour remplacé, second chiffre', '05|/12/2026', '05|/12/2026'],
    ['effacement après le jour', '2|/12/2026', '2|/12/2026'],
    ['effacement au milieu du mois', '21/1|/2026', '21/1|/2026'],
    ['mois retapé', '21/0|/2026', '21/0|/2026'],
    ['année retapée au milieu', '21/12/20|6', '21/12/20|6'],
    // Effacer une barre la remet : le curseur passe simplement devant.
    ['barre effacée', '21|12/2026', '21|/12/2026'],
    // Saisie au fil des chiffres : barres ajoutées, curseur en fin.
    ['troisième chiffre', '211|', '21/1|'],
    ['cinquième chiffre', '21/122|', '21/12/2|'],
    ['collage de chiffres', '21122026|', '21/12/2026|'],
    ['collage ISO', '2026-12-21|', '21/12/2026|'],
    // ISO tapée touche à touche : le tiret après l'année masquée la reconnaît.
    ['tiret après une année', '20/26-|', '2026-|'],
    ['mois ISO', '2026-1|', '2026-1|'],
    ['dernier chiffre ISO', '2026-12-2|0', '20/12/2026|'],
    ['lettres écartées', '2a|', '2|'],
    ['tout effacé', '|', '|'],
  ])('%s', (_, brut, attendu) => {
    expect(frappe(brut)).toBe(attendu);
  });
});
