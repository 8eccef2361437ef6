// Largeurs des listes aux tailles de fenêtre courantes : un montant, un code ou une date n'est
// jamais coupé ni recouvert par la colonne « Actions » épinglée ; les en-têtes se trient au clavier.
import { expect, test, type Page } from '@playwright/test';
import { LARGEUR_MAXIMUM } from '../workspace/module/liste/largeursColonnes';
import { ajouterDansStore } from './base-page';
import { chargerExemples, ouvrirModule } from './modules-parcours';
import { capturer, configurerProprietaire } from './parcours-acces';

/** Cellules de montant, code et date de la fenêtre visible qui sont coupées ou recouvertes. */
function cellulesCachees(page: Page) {
  return page.locator('.tx-module__table-large').evaluate((table) => {
    const el = table.closest('.tx-tableau-cadre')!;
    const cadre = el.getBoundingClientRect();
    // Un cadre qui défile montre tout en défilant : seul un cadre fixe doit tout contenir.
    const defile = el.scrollWidth > el.clientWidth;
    const fautes: string[] = [];
    for (const tr of table.querySelectorAll('tr')) {
      // Le bord gauche de ce que montre « Actions » : ses boutons s'ils débordent de la cellule.
      const cellule = tr.querySelector('.tx-module__col-actions');
      const bouton = cellule?.querySelector('button')?.getBoundingClientRect();
      const actions = cellule?.getBoundingClientRect();
      const gauche = Math.min(actions?.left ?? Infinity, bouton?.left ?? Infinity);
      for (const td of tr.querySelectorAll<HTMLElement>('td[data-genre], th')) {
        const genre = td.dataset.genre;
        if (td.tagName === 'TD' && !['montant', 'code', 'date'].includes(genre ?? '')) continue;
        const texte = td.querySelector<HTMLElement>('span[title], button') ?? td;
        const boite = texte.getBoundingClientRect();
        const coupe = texte.scrollWidth > texte.clientWidth + 1;
        const recouvert =
          actions !== undefined &&
          !td.classList.contains('tx-module__col-actions') &&
          boite.right > gauche + 1 &&
          boite.left < gauche;
        const dehors = !defile && boite.right > cadre.right + 1;
        if (td.tagName === 'TH' && !coupe) continue;
        if (coupe || recouvert || dehors) fautes.push(`${td.tagName} ${texte.textContent?.trim()}`);
      }
    }
    return fautes;
  });
}

for (const largeur of [1200, 1280]) {
  test(`listes à ${largeur} px : montants, codes et dates entiers et visibles`, async ({
    page,
  }) => {
    await page.setViewportSize({ width: largeur, height: 800 });
    await page.goto('/');
    await configurerProprietaire(page);
    await chargerExemples(page);
    for (const nom of [
      'Demandes de visa et consulats',
      'Rendez-vous TLS, VFS et ambassade',
      'Réservations, assurance et départ',
      'Budget visa, justificatifs et devises',
    ]) {
      await ouvrirModule(page, 'bureau', nom);
      await expect(page.locator('.tx-module__table-large tbody tr').first()).toBeVisible();
      expect(await cellulesCachees(page)).toEqual([]);
      await capturer(page, `liste-${largeur}-${nom.split(' ')[0]!.toLowerCase()}`);
    }
  });
}

test('une valeur de 5 000 caractères sans espace reste dans sa colonne à 1280 px', async ({
  page,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  await configurerProprietaire(page);
  const code = `DOS-${'X'.repeat(4996)}`;
  await ajouterDansStore(page, 'demandes_visa', {
    id: 'longue-1',
    code_dossier: code,
    destination_consulat: 'Sénégal — Consulat de France à Dakar',
    montant_attendu: 85000,
    version_enregistrement: 1,
    est_exemple: false,
    est_formation: false,
  });
  await page.reload();
  await ouvrirModule(page, 'bureau', 'Demandes de visa et consulats');
  const cellule = page.locator('.tx-module__table-large tbody td[data-genre="code"]').first();
  await expect(cellule).toBeVisible();
  const mesures = await page.locator('.tx-module__table-large').evaluate((table) => {
    const cadre = table.closest('.tx-tableau-cadre')!;
    return {
      table: table.getBoundingClientRect().width,
      cadre: cadre.clientWidth,
      code: table.querySelector('td[data-genre="code"]')!.getBoundingClientRect().width,
    };
  });
  // Aucune colonne ne s'étire : le tableau tient dans son cadre, le code s'abrège.
  expect(mesures.table).toBeLessThanOrEqual(mesures.cadre + 1);
  expect(mesures.code).toBeLessThanOrEqual(LARGEUR_MAXIMUM + 1);
  await capturer(page, 'liste-1280-valeur-demesuree');
  // La fiche montre la valeur entière.
  await cellule.click();
  await expect(page.getByText(code, { exact: true })).toBeAttached();
});

test('un en-tête se trie au clavier et annonce son sens', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
  await configurerProprietaire(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'bureau', 'Demandes de visa et consulats');
  const entete = page.getByRole('columnheader', { name: /^Code dossier/ });
  const bouton = entete.getByRole('button');
  await bouton.focus();
  await page.keyboard.press('Enter');
  await expect(entete).toHaveAttribute('aria-sort', /ascending|descending/);
  const premier = await entete.getAttribute('aria-sort');
  await page.keyboard.press('Space');
  await expect(entete).not.toHaveAttribute('aria-sort', premier!);
});
