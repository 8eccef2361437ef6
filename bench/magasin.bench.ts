// Banc du magasin de fiches sur un vrai IndexedDB : écriture unitaire face à une transaction Dexie
// nue faisant les mêmes put, lecture d'une table entière (à froid face à un getAll nu, puis depuis
// la copie mémoire), vérification d'un long journal.
import { MODULES } from '../ui/core/catalogue';
import { empreinteSha256 } from '../ui/core/empreinte';
import { nouvelUuid } from '../ui/core/uuid';
import { base } from '../ui/store/base';
import { enregistrerFiche } from '../ui/store/fiches';
import { EMPREINTE_INITIALE, texteChaine, type EntreeJournal } from '../ui/store/journal';
import { rafraichirCache } from '../ui/store/cache-tables';
import { lireTable } from '../ui/store/tables';
import { verifierJournal } from '../ui/store/verification-journal';
import { chronometrer, chronometrerEnAlternance, mediane, publierBanc } from './banc';
import { ficheDemande, valeursDemande } from './fiches-type';

const SAUVEGARDES = 1000;
const VOLUME = 20000;
const REPRISES = 5;

const MODULE = MODULES[0]!;

// Référence : une transaction sur les mêmes tables qui pose la même fiche et une entrée de journal
// déjà calculée, sans rien lire.
async function transactionNue(i: number) {
  const db = base();
  const tableFiches = db.table(MODULE.table);
  const fiche = ficheDemande(i);
  const entree: EntreeJournal = {
    id: nouvelUuid(),
    hash_precedent: EMPREINTE_INITIALE,
    horodatage: fiche.cree_le,
    utilisateur: 'banc',
    action: 'CREATION',
    cible: `${MODULE.table}:${fiche.id}`,
    details: 'version=1',
    hash_courant: EMPREINTE_INITIALE,
    ordre: -1 - i, // hors de la chaîne : ajouterJournal enchaîne sur le plus grand ordre
  };
  await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
    await tableFiches.put(fiche);
    await db.journal.put(entree);
  });
}

async function mesurerEnregistrements() {
  await lireTable(MODULE.table); // copie mémoire chargée : son entretien est compté
  const [projet, nu] = await chronometrerEnAlternance(
    SAUVEGARDES,
    async (i) => {
      const r = await enregistrerFiche(MODULE.table, valeursDemande(i), 'banc');
      if (!r.ok) throw new Error(r.message);
    },
    transactionNue,
  );
  await base().journal.where('ordre').below(0).delete();
  return { projet: mediane(projet), nu: mediane(nu) };
}

async function mesurerLectureTable() {
  const instant = new Date().toISOString();
  const fiches = Array.from({ length: VOLUME }, (_, i) => ficheDemande(i, instant));
  const table = base().table(MODULES[1]!.table);
  await table.clear();
  await table.bulkPut(fiches.map((f) => ({ ...f, code_piece: f.code_dossier })));
  const lire = async () => {
    const lues = await lireTable(MODULES[1]!.table);
    if (lues.length !== VOLUME) throw new Error(`${lues.length} fiches lues`);
  };
  const [froides, nues] = await chronometrerEnAlternance(
    REPRISES,
    () => {
      rafraichirCache(MODULES[1]!.table);
      return lire();
    },
    () => table.toArray(),
  );
  const chaudes = await chronometrer(REPRISES, lire);
  return { froide: mediane(froides), nue: mediane(nues), chaude: mediane(chaudes) };
}

async function mesurerVerification() {
  const db = base();
  await db.journal.clear();
  const entrees: EntreeJournal[] = [];
  let precedent = EMPREINTE_INITIALE;
  const debut = Date.now();
  for (let i = 0; i < VOLUME; i += 1) {
    const champs = {
      hash_precedent: precedent,
      horodatage: new Date(debut + Math.floor(i / 3)).toISOString(),
      utilisateur: 'banc',
      action: 'MODIFICATION' as const,
      cible: `${MODULE.table}:${nouvelUuid()}`,
      details: `version=${i + 1}`,
    };
    precedent = empreinteSha256(texteChaine(champs));
    entrees.push({ id: nouvelUuid(), ...champs, hash_courant: precedent, ordre: i + 1 });
  }
  await db.journal.bulkAdd(entrees);
  const durees = await chronometrer(REPRISES, async () => {
    const r = await verifierJournal();
    if (!r.ok || !r.intact || r.total !== VOLUME) throw new Error(JSON.stringify(r));
  });
  return mediane(durees);
}

publierBanc('Magasin de fiches (IndexedDB réel)', async () => {
  const enregistrements = await mesurerEnregistrements();
  const lecture = await mesurerLectureTable();
  return [
    {
      libelle: `enregistrerFiche (copie mémoire comprise), médiane de ${SAUVEGARDES}`,
      valeur: enregistrements.projet,
      unite: 'ms',
      reference: { libelle: 'transaction Dexie nue, mêmes put', valeur: enregistrements.nu },
      objectif: { rapportMax: 1.5 },
    },
    {
      libelle: `lireTable à froid, table de ${VOLUME} fiches, médiane de ${REPRISES}`,
      valeur: lecture.froide,
      unite: 'ms',
      reference: { libelle: 'getAll nu', valeur: lecture.nue },
    },
    {
      libelle: `lireTable depuis la copie mémoire, médiane de ${REPRISES}`,
      valeur: lecture.chaude,
      unite: 'ms',
      reference: { libelle: 'getAll nu', valeur: lecture.nue },
    },
    {
      libelle: `verifierJournal sur ${VOLUME} entrées, médiane de ${REPRISES}`,
      valeur: await mesurerVerification(),
      unite: 'ms',
    },
  ];
});
