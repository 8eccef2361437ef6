// Point d'entrée des écrans pour l'empreinte d'un secret : le calcul part dans un Web Worker,
// ou reste sur le fil courant là où les workers n'existent pas (tests sous Node) ou échouent.
import { calculerHachage, ITERATIONS_PBKDF2 } from './hachage-calcul';
import type { DemandeHachage, ReponseHachage } from './hachage.worker';

interface Attente {
  demande: DemandeHachage;
  resoudre: (empreinte: string) => void;
  rejeter: (erreur: Error) => void;
}

let travailleur: Worker | null | undefined;
let prochainNumero = 1;
const enAttente = new Map<number, Attente>();

function surFilCourant({ demande, resoudre, rejeter }: Attente): void {
  calculerHachage(demande.secret, demande.selHex, demande.iterations).then(resoudre, rejeter);
}

function obtenirTravailleur(): Worker | null {
  if (travailleur !== undefined) return travailleur;
  try {
    travailleur =
      typeof Worker === 'undefined'
        ? null
        : new Worker(new URL('./hachage.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    travailleur = null;
  }
  if (travailleur) {
    travailleur.onmessage = (evenement: MessageEvent<ReponseHachage>) => {
      const reponse = evenement.data;
      const attente = enAttente.get(reponse.numero);
      if (!attente) return;
      enAttente.delete(reponse.numero);
      if ('empreinte' in reponse) attente.resoudre(reponse.empreinte);
      else attente.rejeter(new Error(reponse.erreur));
    };
    travailleur.onerror = () => {
      // Worker inutilisable (script refusé, chargement impossible) : tout repasse sur ce fil.
      travailleur?.terminate();
      travailleur = null;
      const attentes = [...enAttente.values()];
      enAttente.clear();
      attentes.forEach(surFilCourant);
    };
  }
  return travailleur;
}

/** Empreinte PBKDF2-HMAC-SHA-256 d'un secret sous un sel hexadécimal (600 000 itérations par défaut). */
export function hacherSecret(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
): Promise<string> {
  return new Promise((resoudre, rejeter) => {
    const attente: Attente = {
      demande: { numero: prochainNumero++, secret, selHex, iterations },
      resoudre,
      rejeter,
    };
    const w = obtenirTravailleur();
    if (!w) return surFilCourant(attente);
    enAttente.set(attente.demande.numero, attente);
    w.postMessage(attente.demande);
  });
}
