// Point d'entrée des écrans pour l'empreinte d'un secret : le calcul part dans des Web Workers, un
// par cœur (quatre au plus) pour que les empreintes demandées ensemble (premier accès : PIN, mot de
// passe, nouveaux PIN et mot de passe) se calculent de front ; il reste sur le fil courant là où
// les workers n'existent pas (tests sous Node) ou échouent.
import { calculerHachage, ITERATIONS_PBKDF2, type MoteurHachage } from './hachage-calcul';
import type { DemandeHachage, PreparationHachage, ReponseHachage } from './hachage.worker';

interface Attente {
  demande: DemandeHachage;
  resoudre: (empreinte: string) => void;
  rejeter: (erreur: Error) => void;
}

interface Ouvrier {
  worker: Worker;
  enCours: number;
}

const OUVRIERS_MAX = 4;

/** Workers créés à la demande ; null quand ils sont inutilisables. */
let ouvriers: Ouvrier[] | null = typeof Worker === 'undefined' ? null : [];
let prochainNumero = 1;
const enAttente = new Map<number, Attente>();

function surFilCourant({ demande, resoudre, rejeter }: Attente): void {
  calculerHachage(demande.secret, demande.selHex, demande.iterations, demande.moteur).then(
    resoudre,
    rejeter,
  );
}

// Worker inutilisable (script refusé, chargement impossible) : tous s'arrêtent, tout repasse sur
// ce fil.
function abandonnerWorkers(): void {
  for (const o of ouvriers ?? []) o.worker.terminate();
  ouvriers = null;
  const attentes = [...enAttente.values()];
  enAttente.clear();
  attentes.forEach(surFilCourant);
}

function creerOuvrier(): Ouvrier | null {
  let worker: Worker;
  try {
    worker = new Worker(new URL('./hachage.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
  const ouvrier: Ouvrier = { worker, enCours: 0 };
  worker.onmessage = (evenement: MessageEvent<ReponseHachage>) => {
    const reponse = evenement.data;
    const attente = enAttente.get(reponse.numero);
    if (!attente) return;
    enAttente.delete(reponse.numero);
    ouvrier.enCours -= 1;
    if ('empreinte' in reponse) attente.resoudre(reponse.empreinte);
    else attente.rejeter(new Error(reponse.erreur));
  };
  worker.onerror = abandonnerWorkers;
  return ouvrier;
}

const nombreOuvriers = () =>
  Math.min(OUVRIERS_MAX, Math.max(1, globalThis.navigator?.hardwareConcurrency ?? 1));

/** Un worker de plus dans le groupe ; null (et le groupe abandonné s'il est vide) en cas d'échec. */
function ajouterOuvrier(): Ouvrier | null {
  const nouveau = creerOuvrier();
  if (nouveau) ouvriers?.push(nouveau);
  else if (ouvriers?.length === 0) ouvriers = null;
  return nouveau;
}

/** Un worker libre, sinon un nouveau tant qu'il reste des cœurs, sinon le moins chargé. */
function choisirOuvrier(): Ouvrier | null {
  if (!ouvriers) return null;
  const libre = ouvriers.find((o) => o.enCours === 0);
  if (libre) return libre;
  const nouveau = ouvriers.length < nombreOuvriers() ? ajouterOuvrier() : null;
  if (nouveau || !ouvriers) return nouveau;
  return ouvriers.reduce((a, b) => (b.enCours < a.enCours ? b : a));
}

/**
 * À l'affichage d'un écran de connexion : les workers démarrent et chargent leur moteur pendant que
 * la personne tape, au lieu de le faire une fois le formulaire envoyé. `empreintes` : combien
 * l'écran en demandera ensemble (un seul PIN à l'écran de verrouillage).
 */
export function preparerHachage(empreintes = OUVRIERS_MAX): void {
  while (ouvriers && ouvriers.length < Math.min(empreintes, nombreOuvriers())) {
    const ouvrier = ajouterOuvrier();
    if (!ouvrier) return;
    ouvrier.worker.postMessage({ preparer: true } satisfies PreparationHachage);
  }
}

/**
 * Empreinte PBKDF2-HMAC-SHA-256 d'un secret sous un sel hexadécimal (600 000 itérations par défaut).
 * `moteur` impose un moteur (bancs d'essai) ; sinon le meilleur disponible.
 */
export function hacherSecret(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_PBKDF2,
  moteur?: MoteurHachage,
): Promise<string> {
  return new Promise((resoudre, rejeter) => {
    const attente: Attente = {
      demande: { numero: prochainNumero++, secret, selHex, iterations, moteur },
      resoudre,
      rejeter,
    };
    const ouvrier = choisirOuvrier();
    if (!ouvrier) return surFilCourant(attente);
    ouvrier.enCours += 1;
    enAttente.set(attente.demande.numero, attente);
    ouvrier.worker.postMessage(attente.demande);
  });
}
