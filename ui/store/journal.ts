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
}

/** Empreinte précédente de la toute première entrée. */
export const EMPREINTE_INITIALE = '0'.repeat(64);

type ChampsChaines = Pick<
  EntreeJournal,
  'hash_precedent' | 'horodatage' | 'utilisateur' | 'action' | 'cible' | 'details'
>;

/** Texte chaîné d'une entrée : six champs joints par « | ». */
export function texteChaine(e: ChampsChaines): string {
  return [e.hash_precedent, e.horodatage, e.utilisateur, e.action, e.cible, e.details].join('|');
}

/** Ce que l'appelant donne pour une entrée ; le reste (heure, empreintes, rang) est posé ici. */
export interface NouvelleEntree {
  utilisateur: string;
  action: ActionJournal;
  cible: string;
  details: string;
}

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
