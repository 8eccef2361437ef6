// Banc du magasin de fiches sur un vrai IndexedDB : écriture unitaire, lecture d'une table
// entière, vérification d'un long journal.
import { MODULES } from '../ui/core/catalogue';
import { empreinteSha256 } from '../ui/core/empreinte';
import { nouvelUuid } from '../ui/core/uuid';
import { base } from '../ui/store/base';
import { enregistrerFiche } from '../ui/store/fiches';
import { EMPREINTE_INITIALE, texteChaine, type EntreeJournal } from '../ui/store/journal';
import { lireTable } from '../ui/store/tables';
import { verifierJournal } from '../ui/store/verification-journal';
import { chronometrer, mediane, publierBanc } from './banc';
import { ficheDemande, valeursDemande } from './fiches-type';

const SAUVEGARDES = 1000;
const VOLUME = 20000;
const REPRISES = 5;

const MODULE = MODULES[0]!;

async function mesurerEnregistrements() {
  const durees = await chronometrer(SAUVEGARDES, async (i) => {
    const r = await enregistrerFiche(MODULE.table, valeursDemande(i), 'banc');
    if (!r.ok) throw new Error(r.message);
  });
  return mediane(durees);
}

async function mesurerLectureTable() {
  const instant = new Date().toISOString();
  const fiches = Array.from({ length: VOLUME }, (_, i) => ficheDemande(i, instant));
  const table = base().table(MODULES[1]!.table);
  await table.clear();
  await table.bulkPut(fiches.map((f) => ({ ...f, code_piece: f.code_dossier })));
  const durees = await chronometrer(REPRISES, async () => {
    const lues = await lireTable(MODULES[1]!.table);
    if (lues.length !== VOLUME) throw new Error(`${lues.length} fiches lues`);
  });
  return mediane(durees);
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

publierBanc('Magasin de fiches (IndexedDB réel)', async () => [
  {
    libelle: `enregistrerFiche, médiane de ${SAUVEGARDES} enregistrements successifs`,
    valeur: await mesurerEnregistrements(),
    unite: 'ms',
  },
  {
    libelle: `lecture d'une table entière de ${VOLUME} fiches, médiane de ${REPRISES}`,
    valeur: await mesurerLectureTable(),
    unite: 'ms',
  },
  {
    libelle: `verifierJournal sur ${VOLUME} entrées, médiane de ${REPRISES}`,
    valeur: await mesurerVerification(),
    unite: 'ms',
  },
]);
