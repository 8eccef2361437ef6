// Lecture et écriture directes de la base IndexedDB de la page, pour préparer un essai
// (compte d'un autre rôle) ou contrôler ce que l'interface a stocké.
import type { Page } from '@playwright/test';
import { pbkdf2Sync, randomBytes } from 'node:crypto';

const NOM_BASE = 'tolvex_com_tolvex_orsenne';

export async function lireStore<T>(page: Page, store: string): Promise<T[]> {
  return page.evaluate(
    ([nom, table]) =>
      new Promise<T[]>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nom);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const lecture = ouverture.result
            .transaction(table, 'readonly')
            .objectStore(table)
            .getAll();
          lecture.onsuccess = () => {
            ouverture.result.close();
            resoudre(lecture.result as T[]);
          };
          lecture.onerror = () => rejeter(lecture.error);
        };
      }),
    [NOM_BASE, store] as const,
  );
}

export async function ajouterDansStore(
  page: Page,
  store: string,
  valeur: Record<string, unknown>,
): Promise<void> {
  await page.evaluate(
    ([nom, table, v]) =>
      new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nom);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const tx = ouverture.result.transaction(table, 'readwrite');
          tx.objectStore(table).put(v);
          tx.oncomplete = () => {
            ouverture.result.close();
            resoudre();
          };
          tx.onerror = () => rejeter(tx.error);
        };
      }),
    [NOM_BASE, store, valeur] as const,
  );
}

/** Empreinte de référence calculée par OpenSSL (Node), pour comparer les bits de la page. */
export function empreinteReference(secret: string, selHex: string): string {
  return pbkdf2Sync(
    Buffer.from(secret, 'utf8'),
    Buffer.from(selHex, 'hex'),
    600_000,
    32,
    'sha256',
  ).toString('hex');
}

/** Compte prêt à écrire, PIN haché par Node comme l'aurait fait l'écran d'équipe. */
export function compteRole(
  identifiant: string,
  nomComplet: string,
  role: string,
  pin: string,
): Record<string, unknown> {
  const sel = randomBytes(16).toString('hex');
  return {
    id: `ffffffff-ffff-4fff-bfff-${randomBytes(6).toString('hex')}`,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: nomComplet,
    role,
    sel_hex: sel,
    pin_hash_hex: empreinteReference(pin, sel),
    mot_de_passe_hash_hex: empreinteReference('motdepasse', sel),
    actif: true,
    premier_acces: false,
    telephone_whatsapp: '',
    cree_le: new Date().toISOString(),
  };
}
