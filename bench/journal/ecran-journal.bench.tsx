// Banc de l'écran du journal sur 22 000 entrées (12 000 écritures une à une, puis un import de
// 10 000 fiches), dans Chromium avec un vrai IndexedDB : ouverture (journal lu du magasin, première
// page peinte) face à un getAll nu du journal, page suivante, filtre par utilisateur, borne de date
// tapée.
import { render } from 'preact';
import { MODULES } from '../../ui/core/catalogue';
import { nouvelUuid } from '../../ui/core/uuid';
import type { ActionJournal } from '../../ui/store/actions';
import { base } from '../../ui/store/base';
import { rafraichirCache } from '../../ui/store/cache-tables';
import { EMPREINTE_INITIALE, type EntreeJournal, lireJournal } from '../../ui/store/journal';
import { EcranJournal } from '../../ui/workspace/journal/EcranJournal';
import '../../ui/workspace/theme/jetons.css';
import '../../ui/workspace/theme/composants.css';
import '../../ui/workspace/journal/journal.css';
import { chronometrerEnAlternance, mediane, publierBanc, type Mesure } from '../banc';
import { ficheDemande } from '../fiches-type';

const UNE_A_UNE = 12000;
const IMPORT = 10000;
const REPRISES = 5;
const MODULE = MODULES[0]!;
const UTILISATEURS = ['proprietaire', 'awa', 'yann', 'grace'];
const ACTIONS: ActionJournal[] = [
  'CREATION',
  'MODIFICATION',
  'MODIFICATION',
  'SUPPRESSION_GROUPEE',
];

const image = () =>
  new Promise<void>((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));

/** Attend (image par image) que la condition tienne, puis que l'image suivante soit peinte. */
async function attendre(condition: () => boolean): Promise<void> {
  while (!condition()) await new Promise<void>((ok) => requestAnimationFrame(() => ok()));
  await image();
}

// Écritures une à une à une minute d'écart (jamais regroupées), la moitié sans code porté (il
// est alors cherché dans la table), puis l'import, d'un seul lot dans la même seconde.
async function remplir(): Promise<void> {
  const debut = Date.parse('2026-01-05T08:00:00.000Z');
  const fiches = Array.from({ length: IMPORT }, (_, i) => ficheDemande(i));
  const entrees: EntreeJournal[] = [];
  const entree = (i: number, instant: number, action: ActionJournal, utilisateur: string) => {
    const fiche = fiches[i % IMPORT]!;
    entrees.push({
      id: nouvelUuid(),
      horodatage: new Date(instant).toISOString(),
      utilisateur,
      action,
      cible: action === 'SUPPRESSION_GROUPEE' ? MODULE.table : `${MODULE.table}:${fiche.id}`,
      details: 'version=1',
      hash_precedent: EMPREINTE_INITIALE,
      hash_courant: EMPREINTE_INITIALE,
      ordre: entrees.length + 1,
      ...(i % 2 === 0 ? { code: fiche.code_dossier, module: MODULE.nom } : {}),
    });
  };
  for (let i = 0; i < UNE_A_UNE; i += 1) {
    entree(i, debut + i * 60_000, ACTIONS[i % ACTIONS.length]!, UTILISATEURS[i % 4]!);
  }
  const instantImport = debut + UNE_A_UNE * 60_000;
  for (let i = 0; i < IMPORT; i += 1) entree(i, instantImport + (i % 500), 'CREATION', 'awa');
  const db = base();
  await db.journal.clear();
  await db.journal.bulkPut(entrees);
  await db.table(MODULE.table).clear();
  await db.table(MODULE.table).bulkPut(fiches);
  rafraichirCache(MODULE.table);
}

const racine = document.body.appendChild(document.createElement('div'));
const lignes = () => racine.querySelectorAll('.tx-journal__tableau tbody tr').length;
const pagination = () => racine.querySelector('.tx-journal__pages span')?.textContent ?? '';
// Codes cherchés dans les tables : lus quand plus aucune ligne ne dit « fiche supprimée ».
const codesLus = () => !racine.querySelector('tbody')?.textContent?.includes('fiche supprimée');

async function ouvrir(): Promise<number> {
  render(null, racine);
  await image();
  const debut = performance.now();
  const entrees = await lireJournal();
  render(
    <EcranJournal
      entrees={entrees}
      verification={null}
      verificationEnCours={false}
      surVerifier={() => undefined}
    />,
    racine,
  );
  await attendre(() => lignes() > 0 && codesLus());
  return performance.now() - debut;
}

/** Durée d'une action jusqu'à l'image où le texte de pagination a changé. */
async function jusquAuChangement(action: () => void): Promise<number> {
  const avant = pagination();
  const debut = performance.now();
  action();
  await attendre(() => pagination() !== avant);
  return performance.now() - debut;
}

const bouton = (texte: string) =>
  [...racine.querySelectorAll<HTMLButtonElement>('button')].find(
    (b) => b.textContent?.trim() === texte,
  )!;

function choisir(libelle: string, valeur: string): void {
  const champ = [...racine.querySelectorAll('label')]
    .find((l) => l.querySelector('.tx-libelle')?.textContent === libelle)!
    .querySelector('select')!;
  champ.value = valeur;
  champ.dispatchEvent(new Event('change', { bubbles: true }));
}

function taper(id: string, texte: string): void {
  const champ = racine.querySelector<HTMLInputElement>(`#${id}`)!;
  champ.value = texte;
  champ.dispatchEvent(new Event('input', { bubbles: true }));
}

publierBanc(`Écran du journal, ${UNE_A_UNE + IMPORT} entrées`, async () => {
  await remplir();
  const [ouvertures, getAllNus] = await chronometrerEnAlternance(REPRISES, ouvrir, () =>
    base().journal.toArray(),
  );
  // 12 000 lignes d'écritures une à une, et l'import en une ligne.
  if (!pagination().includes(`${UNE_A_UNE + 1} ligne`)) throw new Error(pagination());

  const pages: number[] = [];
  for (let i = 0; i < 10; i += 1)
    pages.push(await jusquAuChangement(() => bouton('Suivante').click()));
  const filtres: number[] = [];
  const dates: number[] = [];
  for (let i = 0; i < REPRISES; i += 1) {
    filtres.push(await jusquAuChangement(() => choisir('Utilisateur', 'yann')));
    if (!pagination().includes(`${UNE_A_UNE / 4} ligne`)) throw new Error(pagination());
    filtres.push(await jusquAuChangement(() => choisir('Utilisateur', '')));
    // Dernier chiffre de l'année : la borne devient une date complète.
    taper('journal-du', '10/01/202');
    dates.push(await jusquAuChangement(() => taper('journal-du', '10/01/2026')));
    dates.push(await jusquAuChangement(() => taper('journal-du', '')));
  }

  const mesures: Mesure[] = [
    {
      libelle: 'Ouverture (journal lu du magasin, première page peinte, codes lus), médiane',
      valeur: mediane(ouvertures),
      unite: 'ms',
      reference: { libelle: 'getAll nu du journal', valeur: mediane(getAllNus) },
    },
    { libelle: 'Ouverture, pire cas', valeur: Math.max(...ouvertures), unite: 'ms' },
    {
      libelle: 'Page suivante → page peinte, médiane',
      valeur: mediane(pages),
      unite: 'ms',
      objectif: { max: 100 },
    },
    {
      libelle: 'Filtre par utilisateur (choix ou retrait) → liste peinte, médiane',
      valeur: mediane(filtres),
      unite: 'ms',
      objectif: { max: 100 },
    },
    {
      libelle: 'Borne de date complétée ou effacée → liste peinte, médiane',
      valeur: mediane(dates),
      unite: 'ms',
      objectif: { max: 100 },
    },
  ];
  return mesures;
});
