// Banc de la sauvegarde chiffrée et des paquets de synchronisation sur un vrai IndexedDB, pour
// 20 000 fiches (4 000 par module), chaque mesure à côté de son coût nu dans la même exécution :
// PBKDF2 seul pour la dérivation, bulkPut Dexie seul pour l'écriture des mêmes fiches.
import { hacherSecret } from '../ui/access/hachage';
import { MODULES } from '../ui/core/catalogue';
import { OCTETS_PAR_ENVOI, octetsEnBase64, regrouperEnvois } from '../ui/core/hote';
import { nouvelUuid } from '../ui/core/uuid';
import { base } from '../ui/store/base';
import type { ValeursFiche } from '../ui/core/types';
import { chiffrerSauvegarde, lireEnveloppe, partiesEnveloppe } from '../ui/sync/chiffrement';
import { construirePaquet, importerPaquet } from '../ui/sync/paquet-sync';
import { construireContenu, restaurerFichierSauvegarde } from '../ui/sync/sauvegarde';
import { fusionnerStructure } from '../ui/core/structure';
import { chronometrer, type Mesure, mediane, publierBanc } from './banc';

const PAR_MODULE = 4000;
const TOTAL = PAR_MODULE * MODULES.length;
const REPRISES = 3;
const PHRASE = 'Baobab 2026 banc';

function fichesModule(table: string): ValeursFiche[] {
  const instant = new Date().toISOString();
  return Array.from({ length: PAR_MODULE }, (_, i) => ({
    code: `${table}-${String(i).padStart(5, '0')}`,
    destination_consulat: 'France / Espace Schengen — TLScontact Brazzaville',
    date: '18/02/2027',
    montant: 85000 + i,
    statut: 'Constitution dossier',
    observations:
      'Vérifier la stricte concordance des dates entre vol, hôtel et assurance 30 000 €.',
    id: nouvelUuid(),
    op_uuid: nouvelUuid(),
    version_enregistrement: 1 + (i % 5),
    cree_le: instant,
    modifie_le: instant,
    est_exemple: false,
    est_formation: false,
  }));
}

const FICHES = new Map(MODULES.map((m) => [m.table, fichesModule(m.table)]));

async function viderModules(): Promise<void> {
  const db = base();
  for (const m of MODULES) await db.table(m.table).clear();
}

/** Coût nu : les mêmes fiches écrites par bulkPut Dexie dans les 5 tables, en une transaction. */
async function bulkPutNu(): Promise<void> {
  const db = base();
  const tables = MODULES.map((m) => db.table(m.table));
  await db.transaction('rw', tables, async () => {
    for (const t of tables) await t.bulkPut(FICHES.get(t.name)!);
  });
}

/**
 * Un chemin et sa référence nue mesurés en alternance dans le même passage, chacun précédé de
 * sa préparation (non chronométrée) : la charge de la machine pèse autant sur les deux.
 */
async function comparer(
  libelle: string,
  chemin: { preparer: () => Promise<void>; executer: () => Promise<unknown> },
  reference: { libelle: string; preparer: () => Promise<void>; executer: () => Promise<unknown> },
): Promise<Mesure> {
  const duChemin: number[] = [];
  const deReference: number[] = [];
  for (let i = 0; i < REPRISES; i += 1) {
    await chemin.preparer();
    duChemin.push(...(await chronometrer(1, chemin.executer)));
    await reference.preparer();
    deReference.push(...(await chronometrer(1, reference.executer)));
  }
  return {
    libelle: `${libelle}, médiane de ${REPRISES}`,
    valeur: mediane(duChemin),
    unite: 'ms',
    reference: { libelle: reference.libelle, valeur: mediane(deReference) },
  };
}

const rien = async () => {};

publierBanc(`Sauvegarde chiffrée et paquets de synchronisation (${TOTAL} fiches)`, async () => {
  const structure = fusionnerStructure({ nomOrganisme: 'Banc' });
  const pbkdf2Seul = {
    libelle: 'PBKDF2 seul, 600 000 itérations (travailleur)',
    preparer: rien,
    executer: () => hacherSecret(PHRASE, '00112233445566778899aabbccddeeff'),
  };
  const bulkPut = {
    libelle: `bulkPut Dexie nu de ${TOTAL} fiches`,
    preparer: viderModules,
    executer: bulkPutNu,
  };
  await viderModules();
  await bulkPutNu();

  // Export : lecture des tables, chiffrement (dérivation comprise), parties du fichier, Base64 des
  // envois à l'hôte.
  let parties: Uint8Array<ArrayBuffer>[] = [];
  const base64 = (p: Uint8Array[]) => {
    for (const envoi of regrouperEnvois(p, OCTETS_PAR_ENVOI)) octetsEnBase64(envoi);
  };
  const mesures: Mesure[] = [
    await comparer(
      'export de sauvegarde (lecture, chiffrement, parties du fichier, Base64)',
      {
        preparer: rien,
        executer: async () => {
          const contenu = await construireContenu(structure, new Date());
          parties = partiesEnveloppe(await chiffrerSauvegarde(contenu, PHRASE));
          base64(parties);
        },
      },
      pbkdf2Seul,
    ),
  ];
  // Les octets du fichier tels que la restauration les lit (file.arrayBuffer()).
  const fichier = new Uint8Array(await new Blob(parties).arrayBuffer());
  mesures.push({
    libelle: 'taille du fichier de sauvegarde',
    valeur: fichier.length / 1e6,
    unite: 'Mo',
  });

  // Détail d'un export, étape par étape (une exécution).
  const etape = async <T>(libelle: string, action: () => Promise<T> | T): Promise<T> => {
    const debut = performance.now();
    const resultat = await action();
    mesures.push({ libelle: `  dont ${libelle}`, valeur: performance.now() - debut, unite: 'ms' });
    return resultat;
  };
  const contenu = await etape('lecture des 5 tables', () =>
    construireContenu(structure, new Date()),
  );
  const enveloppe = await etape('chiffrement (dérivation comprise)', () =>
    chiffrerSauvegarde(contenu, PHRASE),
  );
  const octets = await etape('parties de l’enveloppe', () => partiesEnveloppe(enveloppe));
  await etape('Base64 des envois', () => base64(octets));
  await etape('lecture des octets de l’enveloppe (restauration)', () => lireEnveloppe(fichier));

  mesures.push(
    await comparer(
      'restauration (lecture, déchiffrement, contrôle, écriture en une transaction)',
      {
        preparer: rien,
        executer: async () => {
          const r = await restaurerFichierSauvegarde(fichier, PHRASE, 'banc');
          if (!r.ok) throw new Error(r.message);
        },
      },
      bulkPut,
    ),
  );

  const paquet = JSON.stringify(await construirePaquet(new Date()), null, 2);
  mesures.push({ libelle: 'taille du paquet', valeur: paquet.length / 1e6, unite: 'Mo' });
  mesures.push(
    await comparer(
      'import du paquet dans un magasin vide',
      {
        preparer: viderModules,
        executer: async () => {
          const r = await importerPaquet(paquet, 'banc');
          if (!r.ok || r.ajoutes !== TOTAL)
            throw new Error(r.ok ? `${r.ajoutes} ajoutées` : r.message);
        },
      },
      bulkPut,
    ),
  );
  mesures.push(
    await comparer(
      'import du paquet dans un magasin identique',
      {
        preparer: rien,
        executer: async () => {
          const r = await importerPaquet(paquet, 'banc');
          if (!r.ok || r.ajoutes + r.remplaces + r.conflits.length !== 0)
            throw new Error(r.ok ? 'le magasin a changé' : r.message);
        },
      },
      // Après le bulkPut nu, le magasin est de nouveau identique au paquet.
      bulkPut,
    ),
  );
  return mesures;
});
