// Banc de la sauvegarde chiffrée à 20 000 et 100 000 fiches sur un vrai IndexedDB : export et
// restauration complets, chacun à côté de ses parties nues mesurées dans le même passage (une
// dérivation PBKDF2, un passage AES-GCM sur les mêmes octets, puis leur écriture : Blob du fichier
// pour l'export, bulkPut Dexie des fiches pour la restauration).
import { bytesToHex, hexToBytes } from '@noble/hashes/utils.js';
import { hacherSecret } from '../ui/access/hachage';
import { MODULES } from '../ui/core/catalogue';
import { fusionnerStructure } from '../ui/core/structure';
import type { ValeursFiche } from '../ui/core/types';
import { base } from '../ui/store/base';
import { contenuEnOctets } from '../ui/sync/chiffrement';
import {
  construireContenu,
  exporterSauvegarde,
  restaurerFichierSauvegarde,
} from '../ui/sync/sauvegarde';
import { type Mesure, mediane, publierBanc } from './banc';
import { ficheDemande } from './fiches-type';

const PHRASE = 'Baobab 2026 banc';
const TAILLES = [20_000, 100_000];
// Une reprise : 100 000 fiches tiennent ainsi dans le délai du lanceur sur une machine chargée.
const REPRISES = 1;

// Fiches de demande type dans chaque table : le contenu importe peu à la sauvegarde, la taille si.
function fiches(n: number): ValeursFiche[] {
  const instant = new Date().toISOString();
  return Array.from({ length: n }, (_, i) => ficheDemande(i, instant));
}

async function ecrireTout(parTable: Map<string, ValeursFiche[]>): Promise<void> {
  const db = base();
  const tables = MODULES.map((m) => db.table(m.table));
  await db.transaction('rw', tables, async () => {
    for (const t of tables) {
      await t.clear();
      await t.bulkPut(parTable.get(t.name)!);
    }
  });
}

async function cleAes(sel: Uint8Array): Promise<CryptoKey> {
  const bits = hexToBytes(await hacherSecret(PHRASE, bytesToHex(sel)));
  return crypto.subtle.importKey('raw', bits, 'AES-GCM', false, ['encrypt', 'decrypt']);
}

async function duree(action: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await action();
  return performance.now() - debut;
}

async function mesurer(total: number): Promise<Mesure[]> {
  const parModule = total / MODULES.length;
  const parTable = new Map(MODULES.map((m) => [m.table, fiches(parModule)]));
  await ecrireTout(parTable);
  const structure = fusionnerStructure({ nomOrganisme: 'Banc' });
  const clair = contenuEnOctets(await construireContenu(structure, new Date()));
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const sel = crypto.getRandomValues(new Uint8Array(16));

  let fichier = new Uint8Array();
  const ecrire = async (_nom: string, parties: Uint8Array<ArrayBuffer>[]) => {
    fichier = new Uint8Array(await new Blob(parties).arrayBuffer());
    return { ok: true as const, chemin: 'banc', message: '' };
  };
  const exportNu = async () => {
    const chiffre = await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, await cleAes(sel), clair);
    await new Blob([chiffre]).arrayBuffer();
  };
  const chiffre = new Uint8Array(
    await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, await cleAes(sel), clair),
  );
  const restaurationNue = async () => {
    await crypto.subtle.decrypt({ name: 'AES-GCM', iv }, await cleAes(sel), chiffre);
    await ecrireTout(parTable);
  };

  const series = {
    export: [] as number[],
    exportNu: [] as number[],
    rest: [] as number[],
    restNu: [] as number[],
  };
  for (let i = 0; i < REPRISES; i += 1) {
    series.export.push(
      await duree(() => exporterSauvegarde(PHRASE, structure, { auteur: 'banc', ecrire })),
    );
    series.exportNu.push(await duree(exportNu));
    series.rest.push(
      await duree(async () => {
        const r = await restaurerFichierSauvegarde(fichier, PHRASE, 'banc');
        if (!r.ok) throw new Error(r.message);
      }),
    );
    series.restNu.push(await duree(restaurationNue));
  }
  const libelle = `${total.toLocaleString('fr-FR')} fiches`;
  return [
    { libelle: `${libelle} : taille des données (JSON)`, valeur: clair.length / 1e6, unite: 'Mo' },
    { libelle: `${libelle} : taille du fichier`, valeur: fichier.length / 1e6, unite: 'Mo' },
    {
      libelle: `${libelle} : export complet, médiane de ${REPRISES}`,
      valeur: mediane(series.export),
      unite: 'ms',
      reference: { libelle: 'PBKDF2 + AES-GCM + Blob nus', valeur: mediane(series.exportNu) },
      objectif: { rapportMax: 3 },
    },
    {
      libelle: `${libelle} : restauration complète, médiane de ${REPRISES}`,
      valeur: mediane(series.rest),
      unite: 'ms',
      reference: { libelle: 'PBKDF2 + AES-GCM + bulkPut nus', valeur: mediane(series.restNu) },
      objectif: { rapportMax: 3 },
    },
  ];
}

publierBanc(
  'Sauvegarde chiffrée à l’échelle (export et restauration contre leurs parties nues)',
  async () => {
    const mesures: Mesure[] = [];
    for (const total of TAILLES) mesures.push(...(await mesurer(total)));
    return mesures;
  },
);
