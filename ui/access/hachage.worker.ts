// Calcul des empreintes hors du fil de l'interface : les textes d'attente restent animés
// pendant les 600 000 itérations, même sans WebCrypto.
import { deriverEmpreinte, type MoteurHachage } from './hachage-calcul';

export interface DemandeHachage {
  numero: number;
  secret: string;
  selHex: string;
  iterations: number;
}

export type ReponseHachage =
  | { numero: number; empreinte: string; moteur: MoteurHachage }
  | { numero: number; erreur: string };

self.onmessage = async (evenement: MessageEvent<DemandeHachage>) => {
  const { numero, secret, selHex, iterations } = evenement.data;
  let reponse: ReponseHachage;
  try {
    reponse = { numero, ...(await deriverEmpreinte(secret, selHex, iterations)) };
  } catch (erreur) {
    reponse = { numero, erreur: erreur instanceof Error ? erreur.message : String(erreur) };
  }
  self.postMessage(reponse);
};
