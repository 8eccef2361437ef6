// Coordination du poste principal : tirage des écritures des collaborateurs, application au
// magasin sous leur identifiant, reprise des comptes et invitations changés par le serveur,
// puis publication. Un seul cycle à la fois. Les écritures tirées passent par transactions de
// quelques dizaines, chacune toute ou rien et suivie de sa publication ; entre deux, la page
// reprend la main. La première publication (et celle qui suit un désaccord) est complète ;
// ensuite seul ce qui a changé part, numéroté : l'hôte refuse un changement qui ne part pas de
// sa dernière publication, et l'on republie alors tout. Rien de changé, rien d'envoyé (le
// tirage, lui, a lieu à chaque cycle).
import type { ValeursFiche } from '../core/types';
import { base } from '../store/base';
import { prendreChangements } from '../store/changements';
import { appliquerEcritureEquipe } from '../store/ecriture-equipe';
import { estTableModule, TABLES_MODULES } from '../store/schema';
import { ecrireEnregistrement, ecrireValeur } from '../store/tables';
import { lireComptes, TABLE_COMPTES, type Compte } from '../access/compte';
import { CLE_INVITATIONS, type Invitation } from '../access/equipe/invitations';
import { signalerAvisEquipe } from './avis-equipe';
import { construireDelta, construireSnapshot, type ReplisSnapshot } from './snapshot';

export const PERIODE_CYCLE_MS = 2000;
// Assez pour qu'une transaction serve plusieurs écritures, assez peu pour qu'un long arriéré
// (téléphone revenu avec sa file) ne tienne ni la page ni le magasin longtemps.
export const ECRITURES_PAR_TRANSACTION = 50;
const AUTEUR_DEFAUT = 'collab_wifi';
// Tout ce qu'une écriture d'équipe lit ou écrit : fiches, comptes (droits), journal, meta.
const TABLES_APPLICATION = [...TABLES_MODULES, TABLE_COMPTES, 'journal', 'meta'];

export interface MutationTiree {
  op_uuid?: string;
  type?: string;
  table?: string;
  record?: ValeursFiche;
  id?: string;
  utilisateur?: string;
  /** Version du principal qu'un téléphone a remplacée par la sienne. */
  version_ecrasee?: number;
}

export interface Tirage {
  mutations?: MutationTiree[];
  comptes_maj?: Compte[] | null;
  invitations_maj?: Invitation[] | null;
  sessions?: unknown[];
  revision?: number;
  erreur_fichier_etat?: string;
}

export interface DependancesCoordination {
  tirer: () => Promise<Tirage>;
  publier: (snapshotJson: string) => Promise<unknown>;
  /** Rejette quand l'hôte refuse le changement (désaccord, document invalide). */
  publierDelta: (deltaJson: string) => Promise<unknown>;
  replis: () => ReplisSnapshot;
  surComptes: (comptes: Compte[]) => void;
  surInvitations: (invitations: Invitation[]) => void;
  surServeur: (changement: {
    sessions?: unknown[];
    revision?: number;
    erreur_fichier_etat?: string;
  }) => void;
  recompter: () => void;
  /** Mutation écartée sans être appliquée (table hors modules). */
  avertir?: (texte: string) => void;
}

export interface Coordination {
  /** Un cycle tirage-application-publication ; false quand un autre tournait déjà. */
  cycle: () => Promise<boolean>;
  /** Publication immédiate (rien quand le magasin n'a pas changé ; complète avec `forcer`). */
  publier: (forcer?: boolean) => Promise<void>;
  /** Démarrage du serveur : `lancer` reçoit la publication complète et la porte à l'hôte. */
  demarrer: <T>(lancer: (snapshotJson: string) => Promise<T>) => Promise<T>;
}

/** Écriture appliquée, ou écartée avec l'avertissement à donner une fois la transaction validée. */
type Issue = { appliquee: true; avisEquipe?: string } | { appliquee: false; avis?: string };

async function appliquer(m: MutationTiree): Promise<Issue> {
  const table = typeof m.table === 'string' ? m.table : '';
  const auteur = m.utilisateur || AUTEUR_DEFAUT;
  if ((m.type === 'upsert' || m.type === 'delete') && !estTableModule(table)) {
    // Seules les tables des modules viennent des collaborateurs : comptes, paramètres ou
    // journal ne s'écrivent jamais par ce chemin.
    return {
      appliquee: false,
      avis: `Mutation Wi-Fi ${m.op_uuid ?? ''} de ${auteur} écartée : table « ${table} » hors modules.`,
    };
  }
  if (m.type !== 'upsert' && m.type !== 'delete') return { appliquee: false };
  const issue = await appliquerEcritureEquipe({
    type: m.type,
    table,
    ...(m.record === undefined ? {} : { record: m.record }),
    ...(m.id === undefined ? {} : { id: m.id }),
    ...(typeof m.version_ecrasee === 'number' ? { versionEcrasee: m.version_ecrasee } : {}),
    utilisateur: auteur,
  });
  // L'avis au propriétaire (sa version remplacée) n'est donné qu'une fois la transaction validée.
  if (issue.ok)
    return issue.avis ? { appliquee: true, avisEquipe: issue.avis } : { appliquee: true };
  if (!issue.refus) throw new Error(issue.message);
  // Refusée par les règles d'écriture : elle ne passera jamais, le cycle continue sans elle.
  return {
    appliquee: false,
    avis: `Mutation Wi-Fi ${m.op_uuid ?? ''} de ${auteur} écartée : ${issue.message}`,
  };
}

/**
 * Applique ces écritures en une transaction et rend les issues de celles qui sont validées. Quand
 * le magasin échoue, tout est annulé : ce qui précède l'écriture en échec repasse alors seul, et
 * `echec` (présent) dit que l'écriture en échec et la suite restent à faire.
 */
async function appliquerEnTransaction(
  ecritures: readonly MutationTiree[],
): Promise<{ issues: Issue[]; echec?: { erreur: unknown } }> {
  let position = 0;
  try {
    const issues = await base().transaction('rw', TABLES_APPLICATION, async () => {
      const faites: Issue[] = [];
      for (position = 0; position < ecritures.length; position++)
        faites.push(await appliquer(ecritures[position]!));
      return faites;
    });
    return { issues };
  } catch (erreur) {
    // Échec à la validation elle-même (position au bout) : rien ne désigne une écriture fautive.
    if (position === 0 || position >= ecritures.length) return { issues: [], echec: { erreur } };
    const tete = await appliquerEnTransaction(ecritures.slice(0, position));
    return { issues: tete.issues, echec: tete.echec ?? { erreur } };
  }
}

// Une tâche à part : le navigateur peut dessiner et traiter les saisies entre deux transactions.
const laisserLaMain = () => new Promise<void>((reprendre) => setTimeout(reprendre, 0));

export function creerCoordination(dep: DependancesCoordination): Coordination {
  const avertir = dep.avertir ?? ((texte: string) => console.warn(texte));
  let enCours = false;
  // Une demande arrivée pendant un cycle (écriture du propriétaire) en relance un juste après.
  let relance = false;
  // Numéro de la dernière publication que l'hôte a appliquée (null : la prochaine est complète)
  // et du dernier envoyé.
  let publiee: number | null = null;
  let dernier = 0;
  // Les publications passent l'une après l'autre : un changement part de la précédente.
  let file: Promise<unknown> = Promise.resolve();
  // Tiré mais pas encore appliqué : le serveur ne rend chaque élément qu'une fois, un échec
  // laisse donc la suite ici, dans l'ordre, devant le prochain tirage.
  const reserve: MutationTiree[] = [];
  const comptesEnAttente: Compte[] = [];
  let invitationsEnAttente: Invitation[] | null = null;

  const enFile = <T>(travail: () => Promise<T>): Promise<T> => {
    const suite = file.then(travail, travail);
    file = suite.catch(() => undefined);
    return suite;
  };

  const complete = async <T>(lancer: (snapshotJson: string) => Promise<T>): Promise<T> => {
    // Tout ce qui est noté jusqu'ici part dans ce snapshot, lu ensuite.
    prendreChangements();
    publiee = null;
    const numero = ++dernier;
    const snapshot = await construireSnapshot(dep.replis());
    const resultat = await lancer(JSON.stringify({ ...snapshot, publication: numero }));
    publiee = numero;
    return resultat;
  };

  const publier = (forcer = false) =>
    enFile(async () => {
      if (publiee !== null && !forcer) {
        const changements = prendreChangements();
        if (changements.cles.size === 0 && changements.entieres.size === 0) return;
        const delta = await construireDelta(changements, dep.replis()).catch(() => undefined);
        // Écritures hors snapshot (autres entrées de meta ou des paramètres) : rien à publier,
        // et les téléphones n'ont rien à relire.
        if (delta && Object.keys(delta).length === 0) return;
        if (delta) {
          const base = publiee;
          const numero = ++dernier;
          try {
            await dep.publierDelta(
              JSON.stringify({ publication_base: base, publication: numero, ...delta }),
            );
            publiee = numero;
            return;
          } catch {
            // Désaccord avec l'hôte ou pont en panne : on republie tout.
          }
        }
      }
      await complete(dep.publier);
    });

  const demarrer = <T>(lancer: (snapshotJson: string) => Promise<T>) =>
    enFile(() => complete(lancer));

  const cycle = async () => {
    if (enCours) {
      relance = true;
      return false;
    }
    enCours = true;
    try {
      const tirage = await dep.tirer();
      if (Array.isArray(tirage.mutations)) reserve.push(...tirage.mutations);
      if (Array.isArray(tirage.comptes_maj)) comptesEnAttente.push(...tirage.comptes_maj);
      if (Array.isArray(tirage.invitations_maj)) invitationsEnAttente = tirage.invitations_maj;
      dep.surServeur({
        ...(Array.isArray(tirage.sessions) ? { sessions: tirage.sessions } : {}),
        ...(typeof tirage.revision === 'number' ? { revision: tirage.revision } : {}),
        ...(typeof tirage.erreur_fichier_etat === 'string'
          ? { erreur_fichier_etat: tirage.erreur_fichier_etat }
          : {}),
      });

      let appliquees = 0;
      try {
        while (reserve.length > 0) {
          const { issues, echec } = await appliquerEnTransaction(
            reserve.slice(0, ECRITURES_PAR_TRANSACTION),
          );
          reserve.splice(0, issues.length);
          for (const issue of issues) {
            if (issue.appliquee) {
              appliquees += 1;
              if (issue.avisEquipe) signalerAvisEquipe(issue.avisEquipe);
            } else if (issue.avis) avertir(issue.avis);
          }
          if (echec) throw echec.erreur;
          if (reserve.length === 0) break;
          await publier();
          await laisserLaMain();
        }
      } finally {
        if (appliquees > 0) dep.recompter();
      }
      if (comptesEnAttente.length > 0) {
        while (comptesEnAttente.length > 0) {
          await ecrireEnregistrement(TABLE_COMPTES, comptesEnAttente[0]!);
          comptesEnAttente.shift();
        }
        dep.surComptes(await lireComptes());
      }
      if (invitationsEnAttente) {
        await ecrireValeur('meta', CLE_INVITATIONS, invitationsEnAttente);
        dep.surInvitations(invitationsEnAttente);
        invitationsEnAttente = null;
      }
      await publier();
    } catch {
      // Échec silencieux : le cycle suivant reprend la réserve.
    } finally {
      enCours = false;
    }
    if (relance) {
      relance = false;
      void cycle();
    }
    return true;
  };

  return { cycle, publier, demarrer };
}
