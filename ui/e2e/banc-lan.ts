// Le banc sans fenêtre du serveur Wi-Fi local (build/tolvex-lan-banc), lancé par un essai : même
// runtime et même serveur que l'hôte, commandes du pont envoyées ligne par ligne sur son entrée.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

export const CHEMIN_BANC = resolve(import.meta.dirname, '../../build/tolvex-lan-banc');

/** Document d'état rendu par demarrer_serveur_wifi et etat_serveur_wifi. */
export interface EtatServeur {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: Record<string, unknown>[];
  revision: number;
}

export type ReponseBanc = { ok: true; valeur: unknown } | { ok: false; erreur: string };

export interface BancLan {
  etat: EtatServeur;
  /** Exécute une commande du pont ; les documents (texte JSON) sont rendus tels quels. */
  commande: (nom: string, args?: Record<string, unknown>) => Promise<ReponseBanc>;
  arreter: () => Promise<void>;
}

function portLibre(): Promise<number> {
  return new Promise((resoudre, rejeter) => {
    const serveur = createServer();
    serveur.once('error', rejeter);
    serveur.listen(0, '127.0.0.1', () => {
      const adresse = serveur.address();
      const port = typeof adresse === 'object' && adresse !== null ? adresse.port : 0;
      serveur.close(() => resoudre(port));
    });
  });
}

function fin(enfant: ChildProcessWithoutNullStreams): Promise<void> {
  return new Promise((resoudre) => {
    if (enfant.exitCode !== null || enfant.signalCode !== null) resoudre();
    else enfant.once('exit', () => resoudre());
  });
}

/**
 * Démarre le banc avec ce snapshot sur un port libre. Le dossier de travail est vide et sans
 * « ../dist » voisin : tout fichier servi vient de la table d'actifs empaquetée. Le fichier
 * d'état du serveur va dans un dossier de données temporaire, effacé à l'arrêt.
 */
export async function demarrerBanc(snapshot: Record<string, unknown>): Promise<BancLan> {
  const dossier = mkdtempSync(join(tmpdir(), 'tolvex-banc-'));
  const travail = join(dossier, 'travail');
  mkdirSync(travail);
  const fichier = join(dossier, 'snapshot.json');
  writeFileSync(fichier, JSON.stringify(snapshot));

  const enfant = spawn(CHEMIN_BANC, ['--snapshot', fichier, '--port', String(await portLibre())], {
    cwd: travail,
    env: { ...process.env, XDG_DATA_HOME: join(dossier, 'donnees') },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  let erreurs = '';
  enfant.stderr.on('data', (morceau: Buffer) => (erreurs += morceau.toString()));
  const lignes = createInterface({ input: enfant.stdout })[Symbol.asyncIterator]();
  const lireLigne = async (): Promise<unknown> => {
    const { value, done } = await lignes.next();
    if (done) throw new Error(`le banc s'est arrêté (code ${enfant.exitCode}) : ${erreurs}`);
    return JSON.parse(value);
  };

  const arreter = async () => {
    enfant.stdin.end();
    const delai = setTimeout(() => enfant.kill('SIGKILL'), 5000);
    await fin(enfant);
    clearTimeout(delai);
    rmSync(dossier, { recursive: true, force: true });
  };

  try {
    const etat = (await lireLigne()) as EtatServeur;
    if (!etat.actif) throw new Error(`démarrage du banc refusé : ${JSON.stringify(etat)}`);
    // Une commande à la fois : chaque ligne écrite reçoit la ligne lue suivante.
    let file: Promise<unknown> = Promise.resolve();
    const commande = (nom: string, args: Record<string, unknown> = {}): Promise<ReponseBanc> => {
      const suivante = file.then(() => {
        enfant.stdin.write(`${JSON.stringify({ commande: nom, args })}\n`);
        return lireLigne() as Promise<ReponseBanc>;
      });
      file = suivante.catch(() => undefined);
      return suivante;
    };
    return { etat, commande, arreter };
  } catch (erreur) {
    await arreter();
    throw erreur;
  }
}

/** Valeur d'une commande réussie qui rend un document texte JSON (état, tirage, snapshot). */
export function documentBanc<T>(reponse: ReponseBanc): T {
  if (!reponse.ok) throw new Error(`commande refusée par le banc : ${reponse.erreur}`);
  if (typeof reponse.valeur !== 'string')
    throw new Error(`document texte attendu : ${JSON.stringify(reponse.valeur)}`);
  return JSON.parse(reponse.valeur) as T;
}
