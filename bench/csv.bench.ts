// Banc de l'import CSV sur un vrai IndexedDB : 10 000 lignes dans un module vide, puis dans un
// module de 20 000 fiches, à côté d'un bulkPut Dexie nu des mêmes fiches, dans le même passage.
import { MODULES } from '../ui/core/catalogue';
import { horodatageIso } from '../ui/core/horodatage';
import { base } from '../ui/store/base';
import type { Fiche } from '../ui/store/metadonnees';
import { importerCsv } from '../ui/workspace/module/csv/actionsCsv';
import { texteCsv } from '../ui/workspace/module/csv/csvExport';
import { chronometrer, mediane, publierBanc, type Mesure } from './banc';
import { ficheDemande, valeursDemande } from './fiches-type';

const LIGNES = 10000;
const EXISTANTES = 20000;
const REPRISES = 3;
const MODULE = MODULES[0]!;
const ctx = { module: MODULE, identifiant: 'banc', modeFormation: false };

const fichierCsv = new Blob([
  texteCsv(
    MODULE,
    Array.from({ length: LIGNES }, (_, i) => valeursDemande(i)),
  ),
]);

/** Table du module et journal remis à l'état voulu : vide, ou `n` fiches déjà stockées. */
async function preparer(n: number): Promise<void> {
  const db = base();
  const table = db.table(MODULE.table);
  await table.clear();
  await db.journal.clear();
  const instant = horodatageIso();
  await table.bulkPut(Array.from({ length: n }, (_, i) => ficheDemande(LIGNES + i, instant)));
}

async function importer(): Promise<void> {
  const bilan = await importerCsv(ctx, fichierCsv);
  if (!bilan.ok || bilan.ecrites !== LIGNES) throw new Error(bilan.message);
}

/**
 * Médianes de l'import et du bulkPut nu des fiches que l'import a stockées, sur `n` fiches, en
 * alternance ; la remise en état de la table reste hors chronomètre.
 */
async function mesurer(n: number): Promise<{ projet: number; nu: number }> {
  // Les fiches de référence : celles qu'un import produit, relues telles que stockées.
  await preparer(0);
  await importer();
  const importees = await base().table<Fiche, string>(MODULE.table).toArray();
  const projet: number[] = [];
  const nu: number[] = [];
  for (let i = 0; i < REPRISES; i += 1) {
    await preparer(n);
    projet.push(...(await chronometrer(1, importer)));
    await preparer(n);
    nu.push(...(await chronometrer(1, () => base().table(MODULE.table).bulkPut(importees))));
  }
  return { projet: mediane(projet), nu: mediane(nu) };
}

function mesure(titre: string, r: { projet: number; nu: number }): Mesure {
  return {
    libelle: `${titre} : import CSV de ${LIGNES} lignes, médiane de ${REPRISES}`,
    valeur: r.projet,
    unite: 'ms',
    reference: { libelle: 'bulkPut Dexie nu des mêmes fiches', valeur: r.nu },
    objectif: { rapportMax: 2 },
  };
}

publierBanc(`Import CSV (IndexedDB réel)`, async () => [
  mesure('module vide', await mesurer(0)),
  mesure(`module de ${EXISTANTES} fiches`, await mesurer(EXISTANTES)),
]);
