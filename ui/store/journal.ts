// Journal d'audit chaîné : chaque entrée porte l'empreinte de la précédente et la sienne.
// L'ordre du journal est `ordre`, rang d'insertion unique : deux entrées de la même milliseconde,
// ou écrites après un recul de l'horloge, restent dans l'ordre où elles ont été chaînées.
import { empreinteSha256 } from '../core/empreinte';
import { horodatageIso } from '../core/horodatage';
import { nouvelUuid } from '../core/uuid';
import type { ActionJournal } from './actions';
import { base, enEcriture } from './base';

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: ActionJournal;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
  /** Rang d'insertion (1, 2, …), hors texte chaîné. */
  ordre: number;
  /** Fiche visée : sa clé d'affichage (code) et le nom de son module. */
  code?: string;
  module?: string;
  /** Champs changés par l'écriture, avec leur valeur d'avant et d'après (`avant` absent : vide). */
  modifications?: Record<string, { avant?: unknown; apres?: unknown }>;
}

/** Empreinte précédente de la toute première entrée. */
export const EMPREINTE_INITIALE = '0'.repeat(64);

type ChampsChaines = Pick<
  EntreeJournal,
  | 'hash_precedent'
  | 'horodatage'
  | 'utilisateur'
  | 'action'
  | 'cible'
  | 'details'
  | 'code'
  | 'module'
  | 'modifications'
>;

/**
 * Texte chaîné d'une entrée : six champs joints par « | » ; une entrée qui nomme sa fiche y ajoute
 * code, module et modifications en JSON (les entrées sans eux gardent leur empreinte d'avant).
 */
export function texteChaine(e: ChampsChaines): string {
  const base = [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details];
  if (e.code === undefined && e.module === undefined && e.modifications === undefined)
    return base.join('|');
  const fiche = { code: e.code, module: e.module, modifications: e.modifications };
  return [...base, JSON.stringify(fiche)].join('|');
}

/** Ce que l'appelant donne pour une entrée ; le reste (heure, empreintes, rang) est posé ici. */
export type NouvelleEntree = Pick<
  EntreeJournal,
  'utilisateur' | 'action' | 'cible' | 'details' | 'code' | 'module' | 'modifications'
>;

/**
 * Ajoute des entrées, dans l'ordre, à la suite de la dernière. Appelée dans une transaction qui
 * couvre déjà `journal` en écriture, elle en fait partie ; sinon elle ouvre la sienne.
 * Rejette en cas d'échec.
 */
export function ajouterEntreesJournal(
  nouvelles: readonly NouvelleEntree[],
): Promise<EntreeJournal[]> {
  const db = base();
  return enEcriture([db.journal], async () => {
    const derniere = await db.journal.orderBy('ordre').last();
    let precedent = derniere?.hash_courant ?? EMPREINTE_INITIALE;
    let ordre = derniere?.ordre ?? 0;
    const entrees = nouvelles.map((n): EntreeJournal => {
      const champs: ChampsChaines = {
        hash_precedent: precedent,
        horodatage: horodatageIso(),
        utilisateur: n.utilisateur,
        action: n.action,
        cible: n.cible,
        details: n.details,
        ...(n.code === undefined ? {} : { code: n.code }),
        ...(n.module === undefined ? {} : { module: n.module }),
        ...(n.modifications === undefined ? {} : { modifications: n.modifications }),
      };
      // Empreinte synchrone : aucune attente étrangère à IndexedDB dans la transaction.
      precedent = empreinteSha256(texteChaine(champs));
      ordre += 1;
      return { id: nouvelUuid(), ...champs, hash_courant: precedent, ordre };
    });
    await db.journal.bulkAdd(entrees);
    return entrees;
  });
}

/** Ajoute une entrée à la suite de la dernière (voir ajouterEntreesJournal). */
export async function ajouterJournal(
  utilisateur: string,
  action: ActionJournal,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  const [entree] = await ajouterEntreesJournal([{ utilisateur, action, cible, details }]);
  return entree!;
}

/** Tout le journal, dans l'ordre. */
export function lireJournal(): Promise<EntreeJournal[]> {
  return base().journal.orderBy('ordre').toArray();
}

/** Dernière entrée du journal qui vise cette fiche (`table:id`), pour dire qui l'a changée. */
export async function derniereEntreeFiche(
  table: string,
  id: string,
): Promise<EntreeJournal | undefined> {
  const entrees = await base().journal.where('cible').equals(`${table}:${id}`).toArray();
  return entrees.reduce<EntreeJournal | undefined>(
    (derniere, e) => (!derniere || e.ordre > derniere.ordre ? e : derniere),
    undefined,
  );
}
