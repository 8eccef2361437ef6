// Calcul des empreintes hors du fil de l'interface : les textes d'attente restent animés
// pendant les 600 000 itérations, même sans WebCrypto.
import { deriverEmpreinte, preparerMoteur, type MoteurHachage } from './hachage-calcul';

export interface DemandeHachage {
  numero: number;
  secret: string;
  selHex: string;
  iterations: number;
  /** Moteur imposé ; absent : le meilleur disponible. */
  moteur?: MoteurHachage;
}

/** Démarrage d'avance, pendant que la personne tape : le moteur se charge, rien n'est rendu. */
export interface PreparationHachage {
  preparer: true;
}

export type ReponseHachage =
  | { numero: number; empreinte: string; moteur: MoteurHachage }
  | { numero: number; erreur: string };

self.onmessage = async (evenement: MessageEvent<DemandeHachage | PreparationHachage>) => {
  if ('preparer' in evenement.data) {
    await preparerMoteur().catch(() => undefined);
    return;
  }
  const { numero, secret, selHex, iterations, moteur } = evenement.data;
  let reponse: ReponseHachage;
  try {
    reponse = { numero, ...(await deriverEmpreinte(secret, selHex, iterations, moteur)) };
  } catch (erreur) {
    reponse = { numero, erreur: erreur instanceof Error ? erreur.message : String(erreur) };
  }
  self.postMessage(reponse);
};
