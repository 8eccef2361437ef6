// Dérivation de la clé d'une sauvegarde dans un worker à elle seule : « Annuler » y met fin
// (worker arrêté), même au milieu d'un nombre d'itérations démesuré. Là où les workers manquent
// (essais sous Node), le calcul partagé des empreintes prend le relais.
import { hacherSecret } from '../access/hachage';
import type { DemandeHachage, ReponseHachage } from '../access/hachage.worker';

export class DerivationAnnulee extends Error {
  constructor() {
    super('Opération annulée.');
  }
}

export function deriverAnnulable(
  phrase: string,
  selHex: string,
  iterations: number,
  signal?: AbortSignal,
): Promise<string> {
  return new Promise((resoudre, rejeter) => {
    if (signal?.aborted) return rejeter(new DerivationAnnulee());
    const repli = () =>
      hacherSecret(phrase, selHex, iterations).then(
        (e) => (signal?.aborted ? rejeter(new DerivationAnnulee()) : resoudre(e)),
        rejeter,
      );
    let worker: Worker;
    try {
      if (typeof Worker === 'undefined') return void repli();
      worker = new Worker(new URL('../access/hachage.worker.ts', import.meta.url), {
        type: 'module',
      });
    } catch {
      return void repli();
    }
    const finir = () => {
      worker.terminate();
      signal?.removeEventListener('abort', annuler);
    };
    const annuler = () => {
      finir();
      rejeter(new DerivationAnnulee());
    };
    signal?.addEventListener('abort', annuler);
    worker.onmessage = ({ data }: MessageEvent<ReponseHachage>) => {
      finir();
      if ('empreinte' in data) resoudre(data.empreinte);
      else rejeter(new Error(data.erreur));
    };
    worker.onerror = () => {
      finir();
      void repli();
    };
    worker.postMessage({ numero: 1, secret: phrase, selHex, iterations } satisfies DemandeHachage);
  });
}
