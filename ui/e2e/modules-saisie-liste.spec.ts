// Ce qu'une personne rencontre en tapant et en parcourant la liste : frappe sur un montant et
// dans une date remplie, sélection et recherche limitées à ce qui est affiché, colonnes larges
// jamais coupées, libellés entiers.
import { expect, test, type Page } from '@playwright/test';
import {
  COMPLEMENT_DEMANDE,
  deposerCsv,
  ligneCompte,
  ouvrirModule,
  ouvrirModuleNeuf,
} from './modules-parcours';
import { capturer, FORMATS } from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';
const MODULES = [
  DEMANDES,
  'Checklist anti-refus et pièces',
  'Rendez-vous TLS, VFS et ambassade',
  'Réservations, assurance et départ',
  'Budget visa, justificatifs et devises',
];

async function modifierExemple(page: Page, code: string): Promise<void> {
  await page
    .locator('tbody tr')
    .filter({ hasText: code })
    .getByRole('button', { name: 'Modifier' })
    .click();
  await expect(
    page.getByRole('heading', { name: 'Modifier — Dossier visa consulaire' }),
  ).toBeVisible();
}

test.describe('saisie et liste (bureau)', () => {
  test.use({ viewport: FORMATS.bureau });

  test('la frappe remplace un montant atteint par Tab et corrige une date sur place', async ({
    page,
  }) => {
    await ouvrirModuleNeuf(page, DEMANDES);
    await modifierExemple(page, 'KRN-2026-001');

    const frais = page.getByLabel(/^Frais visa & centre/);
    await expect(frais).toHaveValue('85 000');
    await page.getByLabel(/^Durée séjour/).focus();
    await page.keyboard.press('Tab');
    await expect(frais).toBeFocused();
    await page.keyboard.type('90000');
    await expect(frais).toHaveValue('90000');
    await page.keyboard.press('Tab');
    await expect(frais).toHaveValue('90 000');

    // Date : double-clic sur le jour, « 05 » tapé au clavier ; effacement au milieu.
    const date = page.getByLabel(/^Date départ prévue/);
    await expect(date).toHaveValue('18/02/2027');
    await date.dblclick({ position: { x: 14, y: 20 } });
    await page.keyboard.type('05');
    await expect(date).toHaveValue('05/02/2027');
    await date.evaluate((el: HTMLInputElement) => el.setSelectionRange(5, 5));
    await page.keyboard.press('Backspace');
    await expect(date).toHaveValue('05/0/2027');
    expect(await date.evaluate((el: HTMLInputElement) => el.selectionStart)).toBe(4);
    await page.keyboard.type('3');
    await expect(date).toHaveValue('05/03/2027');
    expect(await date.evaluate((el: HTMLInputElement) => el.selectionStart)).toBe(5);

    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await expect(page.getByText('Modifications enregistrées.')).toBeVisible();
    const ligne = page.locator('tbody tr').filter({ hasText: 'KRN-2026-001' });
    await expect(ligne).toContainText('05/03/2027');
    await expect(ligne).toContainText('90 000 FCFA');
  });

  test('sélection et recherche ne portent que sur ce que la liste montre', async ({ page }) => {
    await ouvrirModuleNeuf(page, DEMANDES);

    // Les métadonnées ne se cherchent pas : « true » (exemple), « 2026 » (horodatages) ni l'id.
    const recherche = page.getByRole('searchbox', { name: `Rechercher dans ${DEMANDES}` });
    await recherche.fill('true');
    await expect(ligneCompte(page)).toHaveText('0 élément');
    await recherche.fill('ex-module1');
    await expect(ligneCompte(page)).toHaveText('0 élément');
    await recherche.fill('95 000');
    await expect(ligneCompte(page)).toHaveText('1 élément (exemples)');
    await recherche.fill('');

    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    const barre = page.getByRole('region', { name: 'Sélection' });
    await expect(barre).toContainText('3 élément(s) sélectionné(s) sur 3 affiché(s)');
    // La cellule « Actions » épinglée d'une ligne choisie prend la teinte de sa ligne.
    const teintes = await page
      .locator('tbody tr.tx-module__ligne--choisie')
      .nth(1)
      .evaluate((tr) =>
        [...tr.querySelectorAll('td')].map((td) => getComputedStyle(td).backgroundColor),
      );
    expect(new Set(teintes).size).toBe(1);

    await recherche.fill('Chine');
    await expect(ligneCompte(page)).toHaveText('1 élément (exemples)');
    await expect(barre).toContainText('1 élément(s) sélectionné(s) sur 1 affiché(s)');
    await recherche.fill('');
    await expect(barre).toContainText('1 élément(s) sélectionné(s) sur 3 affiché(s)');
    await barre.getByRole('button', { name: 'Supprimer (1)' }).click();
    await page
      .getByRole('dialog', { name: 'Confirmer la suppression' })
      .getByRole('button', { name: 'Confirmer la suppression' })
      .click();
    await expect(
      page.getByText('1 élément(s) supprimé(s), gardé(s) 30 jours dans la corbeille.'),
    ).toBeVisible();
    await expect(ligneCompte(page)).toHaveText('2 éléments (exemples)');
    await expect(page.locator('tbody')).not.toContainText('Chine');
  });

  test('une longue liste défile : chaque ligne montre sa fiche, la case cochée suit la fiche', async ({
    page,
  }) => {
    await ouvrirModuleNeuf(page, DEMANDES, { exemples: false });
    const codes = Array.from({ length: 300 }, (_, i) => `DOS-${String(i).padStart(5, '0')}`);
    await deposerCsv(
      page,
      'longue.csv',
      [
        `Code dossier;Pays & Consulat;Frais visa & centre${COMPLEMENT_DEMANDE.entete}`,
        ...codes.map((c, i) => `${c};Pays ${i};1000${COMPLEMENT_DEMANDE.valeurs}`),
      ].join('\r\n'),
    );
    await expect(ligneCompte(page)).toHaveText('300 éléments', { timeout: 30_000 });
    await page.getByRole('columnheader', { name: /^Code dossier/ }).click();

    // Lignes construites : code de chaque ligne, rayure, case cochée, dans l'ordre du tableau.
    const lignes = () =>
      page.locator('tbody tr.tx-module__ligne').evaluateAll((trs) =>
        trs.map((tr) => ({
          code: tr.querySelector('td:nth-child(2)')?.textContent?.trim() ?? '',
          paire: tr.classList.contains('tx-module__ligne--paire'),
          cochee: tr.querySelector<HTMLInputElement>('input[type="checkbox"]')!.checked,
        })),
      );
    // Chaque ligne construite porte la fiche de son rang, la rayure de son rang, et seule
    // DOS-00001 est cochée.
    const verifier = async () => {
      const vues = await lignes();
      expect(vues.length).toBeGreaterThan(5);
      const premier = codes.indexOf(vues[0]!.code);
      expect(premier).toBeGreaterThanOrEqual(0);
      expect(vues).toEqual(
        vues.map((_, k) => ({
          code: codes[premier + k],
          paire: (premier + k) % 2 === 1,
          cochee: codes[premier + k] === 'DOS-00001',
        })),
      );
      return premier;
    };

    await expect(page.locator('tbody tr.tx-module__ligne').first()).toContainText('DOS-00000');
    await page.getByRole('checkbox', { name: 'Sélectionner DOS-00001' }).check();
    expect(await verifier()).toBe(0);

    // Au défilement, les lignes qui sortent servent à celles qui entrent : aucune ne garde la
    // fiche ni la case de la précédente.
    for (const rang of [120, 60, 250, 0]) {
      await page.evaluate((y) => window.scrollTo(0, y), rang * 46);
      await expect
        .poll(async () => {
          const vues = await lignes();
          return vues.some((v) => v.code === codes[rang]);
        })
        .toBe(true);
      await verifier();
    }
    await expect(page.getByRole('checkbox', { name: 'Sélectionner DOS-00001' })).toBeChecked();

    // Une frappe remplace les fiches en place : DOS-00001 disparaît, rien d'autre n'est coché.
    await page.getByRole('searchbox', { name: `Rechercher dans ${DEMANDES}` }).fill('dos-0001');
    await expect(ligneCompte(page)).toHaveText('10 éléments');
    expect((await lignes()).map((v) => [v.code, v.cochee])).toEqual(
      codes.slice(10, 20).map((c) => [c, false]),
    );
  });

  test('à 1280 px les montants et les codes se lisent en entier, les libellés aussi', async ({
    page,
  }) => {
    // Un gros montant : « 12 500 000 FCFA » ne tient pas dans une colonne de largeur fixe.
    await ouvrirModuleNeuf(page, DEMANDES);
    await modifierExemple(page, 'KRN-2026-002');
    await page.getByLabel(/^Frais visa & centre/).fill('12500000');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await expect(page.getByText('Modifications enregistrées.')).toBeVisible();
    for (const [i, nom] of MODULES.entries()) {
      await ouvrirModule(page, 'bureau', nom);
      await expect(ligneCompte(page)).toHaveText(/^3 éléments/);
      const mesures = await page.evaluate(() => {
        const table = document.querySelector('.tx-module__table-large')!;
        const actions = table.querySelector('thead th.tx-module__col-actions')!;
        const bordActions = actions.getBoundingClientRect().left;
        const coupes: string[] = [];
        const enTetes: string[] = [];
        table.querySelectorAll('thead th.tx-module__th-tri').forEach((th) => {
          // Un mot d'en-tête ne se coupe jamais : chacun tient sur une seule ligne de la cellule.
          const texte = th.firstChild;
          if (!(texte instanceof Text)) return;
          const contenu = texte.data;
          let debut = 0;
          for (const mot of contenu.split(' ')) {
            const r = document.createRange();
            r.setStart(texte, debut);
            r.setEnd(texte, debut + mot.length);
            const lignes = new Set([...r.getClientRects()].map((x) => Math.round(x.top)));
            if (lignes.size > 1 || th.scrollWidth > th.clientWidth + 1) enTetes.push(mot);
            debut += mot.length + 1;
          }
        });
        table.querySelectorAll('tbody tr.tx-module__ligne').forEach((tr) => {
          tr.querySelectorAll('td:not(.tx-module__col-case):not(.tx-module__col-actions)').forEach(
            (td, rang) => {
              const texte = td.querySelector('.tx-module__cellule > span:last-child');
              if (!texte) return;
              const genre = td.getAttribute('data-genre');
              const coupe = texte.scrollWidth > texte.clientWidth + 1;
              const sousActions = td.getBoundingClientRect().right > bordActions + 1;
              if ((genre !== 'texte' && coupe) || sousActions)
                coupes.push(`${rang}:${texte.textContent}`);
            },
          );
        });
        return { coupes, enTetes, defile: table.scrollWidth > table.parentElement!.clientWidth };
      });
      expect(mesures, nom).toEqual({ coupes: [], enTetes: [], defile: false });
      await capturer(page, `colonnes-module${i + 1}-bureau`);
    }

    await ouvrirModule(page, 'bureau', DEMANDES);
    await page.getByRole('button', { name: 'Ajouter Dossier visa consulaire' }).click();
    const libelles = await page.evaluate(() =>
      [...document.querySelectorAll('.tx-module__libelle-ligne .tx-libelle')]
        .filter((l) => l.scrollWidth > l.clientWidth + 1 || /[/&]\s*\*?$/.test(l.textContent ?? ''))
        .map((l) => l.textContent),
    );
    expect(libelles).toEqual([]);
    await expect(page.getByText(/^Durée séjour\s\*$/)).toBeVisible();
    await expect(page.getByText(/^Points anti-refus$/)).toBeVisible();
    // Les zones de saisie d'une même rangée restent alignées quand un libellé passe à la ligne.
    const hauts = await page
      .locator('.tx-module__rangee')
      .nth(1)
      .locator('input.tx-saisie')
      .evaluateAll((zones) => zones.map((z) => Math.round(z.getBoundingClientRect().top)));
    expect(new Set(hauts).size).toBe(1);
    await capturer(page, 'formulaire-libelles-bureau');
  });
});
