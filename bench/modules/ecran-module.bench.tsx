// Banc de l'écran de module sur 20 000 fiches, dans Chromium avec un vrai IndexedDB : première
// ouverture (table lue du magasin) face à un getAll nu de la table, réouverture (copie mémoire),
// frappe dans la recherche jusqu'à la liste à jour, tri.
import { render } from 'preact';
import { MODULES } from '../../ui/core/catalogue';
import { nouvelUuid } from '../../ui/core/uuid';
import { base } from '../../ui/store/base';
import { rafraichirCache } from '../../ui/store/cache-tables';
import { table as tableBrute } from '../../ui/store/tables';
import { donneesLocales } from '../../ui/workspace/module/chargement';
import { EcranModule } from '../../ui/workspace/module/EcranModule';
import { trierFiches, triParDefaut } from '../../ui/workspace/module/liste/tri';
import { STRUCTURE_DEFAUT } from '../../ui/core/structure';
import '../../ui/workspace/theme/jetons.css';
import '../../ui/workspace/theme/composants.css';
import { chronometrerEnAlternance, mediane, publierBanc, type Mesure } from '../banc';

const VOLUME = 20000;
const OUVERTURES = 5;
const MODULE = MODULES[0]!;
const PAYS = [
  'Sénégal — Dakar',
  'France / Espace Schengen — TLScontact Brazzaville',
  'États-Unis — Ambassade US',
  'Chine (Canton) — Centre Visa Asie',
  'Canada — Ottawa',
];

function ficheType(i: number, instant: number) {
  const jour = String((i % 28) + 1).padStart(2, '0');
  const mois = String((i % 12) + 1).padStart(2, '0');
  const statut = (MODULE.champs.find((c) => c.cle === 'statut') as { options: readonly string[] })
    .options[i % 5]!;
  return {
    code_dossier: `DOS-2026-${String(i).padStart(5, '0')}`,
    destination_consulat: `${PAYS[i % PAYS.length]} ${i}`,
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: `FRA1BRA${i}`,
    date_depart: `${jour}/${mois}/${2026 + (i % 3)}`,
    duree_jours: (i % 30) + 1,
    montant_attendu: 85000 + (i % 1000),
    montant_verse: i % 85000,
    reste_a_payer: Math.max(0, 85000 + (i % 1000) - (i % 85000)),
    statut,
    observations:
      'Vérifier la stricte concordance des dates entre vol, hôtel et assurance 30 000 €.',
    id: nouvelUuid(),
    op_uuid: nouvelUuid(),
    version_enregistrement: 1,
    cree_le: new Date(instant - i * 1000).toISOString(),
    modifie_le: new Date(instant - i * 1000).toISOString(),
    est_exemple: false,
    est_formation: false,
  };
}

const image = () =>
  new Promise<void>((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));

/** Attend (image par image) que la condition tienne, puis que l'image suivante soit peinte. */
async function attendre(condition: () => boolean): Promise<void> {
  while (!condition()) await new Promise<void>((ok) => requestAnimationFrame(() => ok()));
  await image();
}

const racine = document.body.appendChild(document.createElement('div'));
const proprietes = {
  module: MODULE,
  identifiant: 'banc',
  role: 'proprietaire',
  devise: 'FCFA',
  structure: STRUCTURE_DEFAUT,
  modeFormation: false,
  surFormulaireModifie: () => undefined,
  surSousVue: () => undefined,
  surDemarrerFormation: () => undefined,
  surDonneesModifiees: () => undefined,
};

const lignes = () => racine.querySelectorAll('tbody tr.tx-module__ligne').length;
const compte = () => racine.querySelector('.tx-module__compte')?.textContent ?? '';
// Nombre en tête du compte, séparateurs de milliers ôtés (« 20 000 éléments » → 20000).
const nombreCompte = () => Number(/^[\d\s]+/.exec(compte())?.[0].replace(/\s/g, '') ?? NaN);

async function ouvrir(): Promise<number> {
  render(null, racine);
  await image();
  const debut = performance.now();
  render(<EcranModule {...proprietes} />, racine);
  await attendre(() => lignes() > 0);
  return performance.now() - debut;
}

// Preact rend dans une micro-tâche : l'image peinte qui suit contient la liste à jour.
async function taper(texte: string): Promise<number> {
  const champ = racine.querySelector<HTMLInputElement>('input[type="search"]')!;
  const debut = performance.now();
  champ.value = texte;
  champ.dispatchEvent(new Event('input', { bubbles: true }));
  await image();
  return performance.now() - debut;
}

async function trier(): Promise<number> {
  const entete = racine.querySelectorAll<HTMLElement>('thead th.tx-module__th-tri')[1]!;
  const debut = performance.now();
  entete.click();
  await image();
  return performance.now() - debut;
}

publierBanc(`Écran de module, ${VOLUME} fiches`, async () => {
  const instant = Date.now();
  const table = base().table(MODULE.table);
  await table.clear();
  await table.bulkPut(Array.from({ length: VOLUME }, (_, i) => ficheType(i, instant)));

  // Première ouverture : la copie mémoire est oubliée, la table est lue du magasin ; en alternance
  // avec un getAll nu de la même table.
  const [premieres, getAllNus] = await chronometrerEnAlternance(
    OUVERTURES,
    async () => {
      rafraichirCache(MODULE.table);
      await ouvrir();
    },
    () => tableBrute(MODULE.table).toArray(),
  );
  const chargements: number[] = [];
  const tris: number[] = [];
  for (let i = 0; i < OUVERTURES; i += 1) {
    let debut = performance.now();
    const { fiches } = await donneesLocales(MODULE, false);
    chargements.push(performance.now() - debut);
    debut = performance.now();
    trierFiches(fiches, MODULE, triParDefaut(MODULE));
    tris.push(performance.now() - debut);
  }
  const ouvertures: number[] = [];
  for (let i = 0; i < OUVERTURES; i += 1) ouvertures.push(await ouvrir());
  if (nombreCompte() !== VOLUME) throw new Error(`compte inattendu : ${compte()}`);
  const domLignes = lignes();

  // Première frappe juste après l'ouverture, avant que le préchauffage des textes de recherche ait fini.
  await ouvrir();
  const premiere = await taper('d');
  const suivantes: number[] = [];
  for (const texte of [
    'da',
    'dak',
    'daka',
    'dakar',
    'dakar 1',
    'dakar 12',
    'dakar 123',
    'dakar 12',
    '',
    'ottawa',
    'ottawa 4',
    'senegal',
    '',
  ]) {
    suivantes.push(await taper(texte));
  }
  await taper('dakar 123');
  if (nombreCompte() !== 22) throw new Error(`recherche : ${compte()}`);
  await taper('');
  const clics: number[] = [];
  for (let i = 0; i < 4; i += 1) clics.push(await trier());

  const mesures: Mesure[] = [
    {
      libelle: 'Première ouverture (lecture du magasin, tri, premières lignes peintes), médiane',
      valeur: mediane(premieres),
      unite: 'ms',
      reference: { libelle: 'getAll nu de la table', valeur: mediane(getAllNus) },
      objectif: { rapportMax: 1.2 },
    },
    {
      libelle: 'Réouverture (copie mémoire) jusqu’aux premières lignes peintes, médiane',
      valeur: mediane(ouvertures),
      unite: 'ms',
      objectif: { max: 100 },
    },
    { libelle: 'Réouverture, pire cas', valeur: Math.max(...ouvertures), unite: 'ms' },
    {
      libelle:
        'dont chargement du module (copie mémoire, filtre formation, ordre de modification), médiane',
      valeur: mediane(chargements),
      unite: 'ms',
    },
    { libelle: 'dont tri par défaut (dates), médiane', valeur: mediane(tris), unite: 'ms' },
    { libelle: 'Lignes de tableau construites', valeur: domLignes, unite: 'lignes' },
    { libelle: 'Première frappe dans la recherche → liste à jour', valeur: premiere, unite: 'ms' },
    {
      libelle: 'Frappe suivante → liste à jour, médiane',
      valeur: mediane(suivantes),
      unite: 'ms',
      objectif: { max: 50 },
    },
    { libelle: 'Frappe suivante, pire cas', valeur: Math.max(...suivantes), unite: 'ms' },
    {
      libelle: 'Clic de tri sur une colonne texte → liste retriée, médiane',
      valeur: mediane(clics),
      unite: 'ms',
    },
  ];
  return mesures;
});
