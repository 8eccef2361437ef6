// Vérification de la chaîne du journal : seule la première anomalie est signalée.
import { empreinteSha256 } from '../core/empreinte';
import { echec, type Resultat } from '../core/resultat';
import { EMPREINTE_INITIALE, lireJournal, texteChaine, type EntreeJournal } from './journal';

export type VerificationJournal =
  | { intact: true; total: number }
  | { intact: false; total: number; anomalieIndex: number; anomalie: EntreeJournal };

/** Contrôle d'une suite d'entrées dans l'ordre du journal. */
export function verifierChaine(entrees: readonly EntreeJournal[]): VerificationJournal {
  let attendue = EMPREINTE_INITIALE;
  for (const [index, entree] of entrees.entries()) {
    if (
      entree.hash_precedent !== attendue ||
      empreinteSha256(texteChaine(entree)) !== entree.hash_courant
    ) {
      return { intact: false, total: entrees.length, anomalieIndex: index, anomalie: entree };
    }
    attendue = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

/** Lit tout le journal d'une traite et vérifie la chaîne de la première à la dernière entrée. */
export async function verifierJournal(): Promise<Resultat<VerificationJournal>> {
  try {
    return { ok: true, ...verifierChaine(await lireJournal()) };
  } catch (erreur) {
    return echec('Lecture du journal impossible', erreur);
  }
}
