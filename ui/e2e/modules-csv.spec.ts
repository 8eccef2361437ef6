// Export CSV d'une liste, puis import du même fichier dans le module vidé : les fiches reviennent
// à l'identique et un nouvel export redonne le même fichier.
import { expect, test, type Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import { lireStore } from './base-page';
import {
  chargerExemples,
  COMPLEMENT_DEMANDE,
  deposerCsv,
  ligneCompte,
  ouvrirModule,
} from './modules-parcours';
import { capturer, configurerProprietaire, FORMATS } from './parcours-acces';

const DEMANDES = 'Demandes de visa et consulats';

async function exporter(page: Page): Promise<{ nom: string; texte: string }> {
  const [telechargement] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'CSV', exact: true }).click(),
  ]);
  const chemin = await telechargement.path();
  return { nom: telechargement.suggestedFilename(), texte: await readFile(chemin, 'utf8') };
}

test.describe('CSV (bureau)', () => {
  test.use({ viewport: FORMATS.bureau, acceptDownloads: true });

  test('export puis import dans le module vidé', async ({ page }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'bureau', DEMANDES);
    await expect(ligneCompte(page)).toHaveText('3 éléments (exemples)');

    const premier = await exporter(page);
    expect(premier.nom).toMatch(/^module1-\d{2}-\d{2}-\d{4}-\d{2}h\d{2}m\d{2}\.csv$/);
    expect(
      premier.texte.startsWith(
        '\uFEFFCode dossier;Pays & Consulat;Catégorie visa;N° formulaire officiel;',
      ),
    ).toBe(true);
    expect(premier.texte.split('\r\n')).toHaveLength(4);
    await expect(
      page.getByText(/^3 ligne\(s\) CSV exportée\(s\)\. Fichier « module1-/),
    ).toBeVisible();
    const avant = await lireStore<Record<string, unknown>>(page, 'demandes_visa');

    await page.getByRole('checkbox', { name: 'Tout sélectionner' }).check();
    await page.getByRole('button', { name: 'Supprimer (3)' }).click();
    const confirmation = page.getByRole('dialog', { name: 'Confirmer la suppression' });
    await expect(confirmation).toContainText('Voulez-vous supprimer 3 élément(s) sélectionné(s) ?');
    await confirmation.getByRole('button', { name: 'Confirmer la suppression' }).click();
    await expect(
      page.getByText('3 élément(s) supprimé(s), gardé(s) 30 jours dans la corbeille.'),
    ).toBeVisible();
    await expect(page.getByText(`Aucun élément enregistré dans ${DEMANDES}.`)).toBeVisible();

    await deposerCsv(page, premier.nom, premier.texte);
    await expect(page.getByText('3 ligne(s) importée(s) depuis le fichier CSV.')).toBeVisible();
    await expect(ligneCompte(page)).toHaveText('3 éléments');
    await capturer(page, 'module1-import-csv-bureau');

    const apres = await lireStore<Record<string, unknown>>(page, 'demandes_visa');
    const champs = (f: Record<string, unknown>) => {
      const {
        id,
        op_uuid,
        cree_le,
        modifie_le,
        version_enregistrement,
        est_exemple,
        est_formation,
        ...valeurs
      } = f;
      return valeurs;
    };
    // Les exemples n'ont pas les champs du demandeur : absents, ils se lisent vides, comme au retour du CSV.
    const demandeurVide = {
      nom_demandeur: '',
      telephone_demandeur: '',
      numero_passeport: '',
      expiration_passeport: '',
    };
    const parCode = (l: Record<string, unknown>[]) =>
      l
        .map((f): Record<string, unknown> => ({ ...demandeurVide, ...champs(f) }))
        .sort((a, b) => String(a.code_dossier).localeCompare(String(b.code_dossier)));
    expect(parCode(apres)).toEqual(parCode(avant));
    expect(apres.every((f) => f.est_exemple === false && !avant.some((a) => a.id === f.id))).toBe(
      true,
    );

    const second = await exporter(page);
    expect(second.texte).toBe(premier.texte);

    const journal = await lireStore<{ action: string }>(page, 'journal');
    expect(journal.filter((e) => e.action === 'CREATION')).toHaveLength(3);
    expect(journal.filter((e) => e.action === 'SUPPRESSION_GROUPEE')).toHaveLength(1);
  });

  test('gros fichier : avancement, bouton désactivé, lignes écartées numérotées', async ({
    page,
  }) => {
    await page.goto('/');
    await configurerProprietaire(page);
    await ouvrirModule(page, 'bureau', DEMANDES);
    const lignes = Array.from(
      { length: 5000 },
      (_, i) =>
        `DOS-${String(i).padStart(5, '0')};Paris;${i};"Ligne 1\r\nLigne 2"${COMPLEMENT_DEMANDE.valeurs}`,
    );
    lignes.splice(2, 0, ';;;', `DOS-X;Rome;0x10;${COMPLEMENT_DEMANDE.valeurs}`);
    const texte = [
      `Code dossier;Pays & Consulat;Frais visa & centre;Points anti-refus & suivi${COMPLEMENT_DEMANDE.entete}`,
      ...lignes,
    ].join('\r\n');

    await deposerCsv(page, 'gros.csv', texte);
    const enCours = page.getByRole('button', {
      name: /^(Lecture du fichier CSV…|Import CSV… \d+ %)$/,
    });
    await expect(enCours).toBeDisabled();
    await expect(
      page.getByText(
        "5000 ligne(s) importée(s) depuis le fichier CSV. 2 ligne(s) ignorée(s) : ligne 6 (ligne vide), ligne 7 (« Frais visa & centre » : « 0x10 » n'est pas un nombre).",
      ),
    ).toBeVisible({ timeout: 60_000 });
    await expect(page.getByRole('button', { name: 'Importer CSV' })).toBeEnabled();
    // Séparateur de milliers éventuel : « 5000 » ou « 5 000 ».
    await expect(ligneCompte(page)).toHaveText(/^5\s?000 éléments$/);

    const fiches = await lireStore<Record<string, unknown>>(page, 'demandes_visa');
    expect(fiches).toHaveLength(5000);
    expect(new Set(fiches.map((f) => f.observations))).toEqual(new Set(['Ligne 1\r\nLigne 2']));
  });
});
