// Coordination du poste principal : tirage des écritures des collaborateurs, application au
// magasin sous leur identifiant, reprise des comptes et invitations changés par le serveur,
// puis publication du snapshot. Un seul cycle à la fois ; un snapshot inchangé depuis la
// dernière publication n'est pas renvoyé (le tirage, lui, a lieu à chaque cycle).
import type { ValeursFiche } from '../core/types';
import { appliquerEcritureEquipe } from '../store/ecriture-equipe';
import { revisionMagasin } from '../store/revision';
import { estTableModule } from '../store/schema';
import { ecrireEnregistrement, ecrireValeur } from '../store/tables';
import { lireComptes, TABLE_COMPTES, type Compte } from '../access/compte';
import { CLE_INVITATIONS, type Invitation } from '../access/equipe/invitations';
import { construireSnapshot, type ReplisSnapshot } from './snapshot';

export const PERIODE_CYCLE_MS = 2000;
const AUTEUR_DEFAUT = 'collab_wifi';

export interface MutationTiree {
  op_uuid?: string;
  type?: string;
  table?: string;
  record?: ValeursFiche;
  id?: string;
  utilisateur?: string;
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
  /** Publication immédiate (rien quand le magasin n'a pas changé, sauf `forcer`). */
  publier: (forcer?: boolean) => Promise<void>;
}

type Issue = 'appliquee' | 'ecartee';

async function appliquer(m: MutationTiree, avertir: (texte: string) => void): Promise<Issue> {
  const table = typeof m.table === 'string' ? m.table : '';
  const auteur = m.utilisateur || AUTEUR_DEFAUT;
  if ((m.type === 'upsert' || m.type === 'delete') && !estTableModule(table)) {
    // Seules les tables des modules viennent des collaborateurs : comptes, paramètres ou
    // journal ne s'écrivent jamais par ce chemin.
    avertir(
      `Mutation Wi-Fi ${m.op_uuid ?? ''} de ${auteur} écartée : table « ${table} » hors modules.`,
    );
    return 'ecartee';
  }
  if (m.type !== 'upsert' && m.type !== 'delete') return 'ecartee';
  const issue = await appliquerEcritureEquipe({
    type: m.type,
    table,
    ...(m.record === undefined ? {} : { record: m.record }),
    ...(m.id === undefined ? {} : { id: m.id }),
    utilisateur: auteur,
  });
  if (issue.ok) return 'appliquee';
  if (!issue.refus) throw new Error(issue.message);
  // Refusée par les règles d'écriture : elle ne passera jamais, le cycle continue sans elle.
  avertir(`Mutation Wi-Fi ${m.op_uuid ?? ''} de ${auteur} écartée : ${issue.message}`);
  return 'ecartee';
}

export function creerCoordination(dep: DependancesCoordination): Coordination {
  const avertir = dep.avertir ?? ((texte: string) => console.warn(texte));
  let enCours = false;
  // Une demande arrivée pendant un cycle (écriture du propriétaire) en relance un juste après.
  let relance = false;
  let revisionPubliee: number | null = null;
  // Tiré mais pas encore appliqué : le serveur ne rend chaque élément qu'une fois, un échec
  // laisse donc la suite ici, dans l'ordre, devant le prochain tirage.
  const reserve: MutationTiree[] = [];
  const comptesEnAttente: Compte[] = [];
  let invitationsEnAttente: Invitation[] | null = null;

  const publier = async (forcer = false) => {
    const revision = revisionMagasin();
    if (!forcer && revision === revisionPubliee) return;
    const snapshot = await construireSnapshot(dep.replis());
    await dep.publier(JSON.stringify(snapshot));
    revisionPubliee = revision;
  };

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
          if ((await appliquer(reserve[0]!, avertir)) === 'appliquee') appliquees += 1;
          reserve.shift();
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

  return { cycle, publier };
}
