// Vérification de la chaîne du journal : seule la première anomalie est signalée. Une heure plus
// ancienne que celle de l'entrée précédente (horloge reculée) ne casse pas la chaîne, qui suit
// l'ordre d'insertion, mais elle est signalée comme avertissement.
import { empreinteSha256 } from '../core/empreinte';
import { echec, type Resultat } from '../core/resultat';
import { EMPREINTE_INITIALE, lireJournal, texteChaine, type EntreeJournal } from './journal';

export type VerificationJournal = (
  | { intact: true; total: number }
  | { intact: false; total: number; anomalieIndex: number; anomalie: EntreeJournal }
) & {
  /** Rangs (à partir de 1) des entrées suivies d'une entrée à l'heure plus ancienne ; absent sans recul. */
  reculsHorloge?: readonly number[];
};

/** Contrôle d'une suite d'entrées dans l'ordre du journal. */
export function verifierChaine(entrees: readonly EntreeJournal[]): VerificationJournal {
  const reculs: number[] = [];
  for (let i = 1; i < entrees.length; i += 1) {
    // Heures ISO UTC de même forme : l'ordre des textes est celui du temps.
    if (entrees[i]!.horodatage < entrees[i - 1]!.horodatage) reculs.push(i);
  }
  const avecReculs = reculs.length > 0 ? { reculsHorloge: reculs } : {};
  let attendue = EMPREINTE_INITIALE;
  for (const [index, entree] of entrees.entries()) {
    if (
      entree.hash_precedent !== attendue ||
      empreinteSha256(texteChaine(entree)) !== entree.hash_courant
    ) {
      return {
        intact: false,
        total: entrees.length,
        anomalieIndex: index,
        anomalie: entree,
        ...avecReculs,
      };
    }
    attendue = entree.hash_courant;
  }
  return { intact: true, total: entrees.length, ...avecReculs };
}

/** Lit tout le journal d'une traite et vérifie la chaîne de la première à la dernière entrée. */
export async function verifierJournal(): Promise<Resultat<VerificationJournal>> {
  try {
    return { ok: true, ...verifierChaine(await lireJournal()) };
  } catch (erreur) {
    return echec('Lecture du journal impossible', erreur);
  }
}

// Au-delà, la liste des reculs est résumée : le message tient dans la barre d'information.
const RECULS_MONTRES = 5;

/** Message de la vérification pour l'écran du journal : la chaîne, puis les reculs d'horloge. */
export function messageVerification(
  r: Resultat<VerificationJournal>,
  decrireAnomalie: (entree: EntreeJournal, index: number) => string,
): {
  texte: string;
  ton: 'succes' | 'alerte' | 'erreur';
} {
  if (!r.ok) return { texte: r.message, ton: 'erreur' };
  const chaine = r.intact
    ? `Chaîne SHA-256 intacte (${r.total} entrées).`
    : decrireAnomalie(r.anomalie, r.anomalieIndex);
  const reculs = r.reculsHorloge ?? [];
  if (reculs.length === 0) return { texte: chaine, ton: r.intact ? 'succes' : 'erreur' };
  const montres = reculs
    .slice(0, RECULS_MONTRES)
    .map((n) => `Horloge reculée entre l'entrée ${n} et ${n + 1}`);
  const reste = reculs.length - montres.length;
  const avertissement = `${montres.join(' ; ')}${reste > 0 ? ` (et ${reste} autres)` : ''}.`;
  return { texte: `${chaine} ${avertissement}`, ton: r.intact ? 'alerte' : 'erreur' };
}
