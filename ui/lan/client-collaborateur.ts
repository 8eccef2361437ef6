// Client du collaborateur : lecture du snapshot du principal, écritures envoyées au serveur,
// file hors ligne rejouée au retour du réseau, conflits 409 remis au dialogue de résolution,
// déconnexion locale sur révocation ou expiration avec le message du serveur.
import { MODULES } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import type { ValeursFiche } from '../core/types';
import { nouvelUuid } from '../core/uuid';
import type { EntreeConflit } from '../sync/conflits';
import type { EcritureDistante, ResultatEcritureDistante } from '../core/contrat';
import {
  API_COLLABORATEUR,
  erreurServeur,
  type ApiCollaborateur,
  type ReponseApi,
} from './api-collaborateur';
import {
  fileDuCompte,
  marquerConflit,
  mettreEnFile,
  retirerDeFile,
  retirerFicheDeFile,
  superposer,
  type MutationEnFile,
  type Tables,
} from './file-hors-ligne';

export const PERIODE_COLLABORATEUR_MS = 4000;
/** Attente plafond entre deux rejeux qu'un serveur occupé ou en panne a refusés. */
export const ATTENTE_REJEU_MAX_MS = 60_000;

/**
 * Ce que devient une écriture en file selon la réponse du serveur. Seule une réponse qui dit
 * que l'écriture elle-même est fausse (400, 403, 409) la retire ; une panne du réseau ou du
 * serveur (5xx, 429, délai dépassé…) la garde pour un rejeu plus tard : elle n'est jamais
 * perdue parce que le serveur n'a pas pu la prendre.
 */
export type IssueEnvoi = 'acceptee' | 'rejetee' | 'gardee' | 'deconnexion';

export function issueEnvoi(r: ReponseApi): IssueEnvoi {
  if (!r.reseau) return 'gardee';
  if (r.statut === 401) return 'deconnexion';
  if (r.statut >= 200 && r.statut < 300 && r.corps.ok === true) return 'acceptee';
  if (r.statut === 400 || r.statut === 403 || r.statut === 409) return 'rejetee';
  return 'gardee';
}

export interface DonneesRecues {
  compte?: Record<string, unknown>;
  structure?: Record<string, unknown>;
  tables?: Tables;
}

export interface RappelsClient {
  jeton: () => string | null;
  identifiant: () => string;
  surDeconnexion: (message: string) => void;
  surEnLigne: (enLigne: boolean) => void;
  surDonnees: (donnees: DonneesRecues) => void;
  /** La file du compte a changé (compteur du bandeau). */
  surFile: (nombre: number) => void;
  surConflits: (conflits: EntreeConflit[]) => void;
  /** Écritures de la file refusées par le serveur pendant un rejeu : un message chacune. */
  surRejets: (messages: string[]) => void;
  /** Horloge des attentes entre rejeux (remplacée dans les essais). */
  maintenant?: () => number;
}

export interface ClientCollaborateur {
  rafraichir: () => Promise<void>;
  ecrire: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
  rejouer: () => Promise<void>;
  /** Le geste de la cadence ; `forcer` (bouton « Synchroniser ») n'attend pas la fin de l'attente. */
  synchroniser: (forcer?: boolean) => Promise<void>;
  resoudreConflit: (entree: EntreeConflit, choix: 'local' | 'distant') => Promise<void>;
  /** Tables reçues oubliées (déconnexion). */
  oublier: () => void;
}

const objet = (v: unknown): Record<string, unknown> | undefined =>
  typeof v === 'object' && v !== null && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : undefined;

/** Conflit à montrer pour une écriture que l'appareil maître a refusée, sa version `courant` en main. */
function conflitDe(m: MutationEnFile, courant: unknown): EntreeConflit | null {
  const distant = objet(courant);
  const record = objet(m.record);
  if (!distant || !record || m.type !== 'upsert') return null;
  // La fenêtre montre la version d'où l'édition est partie, pas celle que l'envoi aurait créée.
  const depart = typeof m.base_version === 'number' ? m.base_version : undefined;
  const { version_enregistrement: _envoyee, ...champs } = record;
  return {
    table: String(m.table),
    id: String(record.id),
    local: depart === undefined ? champs : { ...champs, version_enregistrement: depart },
    distant,
    source: 'wifi',
  };
}

const cleFiche = (m: MutationEnFile) => `${m.table}:${m.record?.id ?? m.id}`;

/**
 * L'écriture refusée portant la dernière édition en file de sa fiche : une modification faite
 * après elle (hors ligne, ou après « Reporter ») est celle que « Garder ma version locale » envoie,
 * jamais perdue avec la file de la fiche.
 */
function avecDerniereEdition(m: MutationEnFile, file: readonly MutationEnFile[]): MutationEnFile {
  let record = m.record;
  for (const x of file)
    if (x.type === 'upsert' && x.record && cleFiche(x) === cleFiche(m)) record = x.record;
  return record === m.record ? m : { ...m, ...(record ? { record } : {}) };
}

export function creerClient(
  r: RappelsClient,
  api: ApiCollaborateur = API_COLLABORATEUR,
): ClientCollaborateur {
  let recues: Tables = {};
  // Étiquette du dernier snapshot dont les tables ont été reprises ici.
  let etiquette: string | undefined;

  const signalerFile = () => {
    const file = fileDuCompte(r.identifiant());
    r.surFile(file.length);
    return file;
  };
  const publierTables = () => {
    const file = signalerFile();
    r.surDonnees({ tables: superposer(recues, file) });
  };

  const rafraichir = async () => {
    const jeton = r.jeton();
    if (!jeton) return;
    const reponse = await api.snapshot(jeton, etiquette);
    if (reponse.reseau && (reponse.statut === 401 || reponse.statut === 403)) {
      r.surDeconnexion(erreurServeur(reponse, 'Session expirée ou révoquée par le Propriétaire.'));
      return;
    }
    if (reponse.reseau && reponse.statut === 304) {
      // Rien de neuf chez le principal : les tables reçues restent telles quelles.
      r.surEnLigne(true);
      return;
    }
    if (!reponse.reseau || reponse.corps.ok !== true) {
      r.surEnLigne(false);
      return;
    }
    r.surEnLigne(true);
    const { compte, structure, tables } = reponse.corps;
    const donnees: DonneesRecues = {};
    if (objet(compte)) donnees.compte = objet(compte);
    if (objet(structure)) donnees.structure = objet(structure);
    const lues = objet(tables);
    if (lues) {
      recues = {};
      for (const m of MODULES)
        recues[m.table] = Array.isArray(lues[m.table])
          ? [...(lues[m.table] as ValeursFiche[])]
          : [];
      donnees.tables = superposer(recues, signalerFile());
      etiquette = reponse.etiquette;
    }
    r.surDonnees(donnees);
  };

  const ecrire = async (e: EcritureDistante): Promise<ResultatEcritureDistante> => {
    const jeton = r.jeton();
    if (!jeton) return { ok: false, message: 'Session Wi-Fi non active.' };
    const mutation: MutationEnFile = {
      op_uuid: e.type === 'upsert' && e.record?.op_uuid ? String(e.record.op_uuid) : nouvelUuid(),
      type: e.type,
      table: e.table,
      ...(e.type === 'upsert' ? { record: e.record } : { id: e.id }),
      ...(e.baseVersion !== undefined ? { base_version: e.baseVersion } : {}),
      cree_le: horodatageIso(),
      identifiant: r.identifiant(),
    };
    const { identifiant: _auteur, ...envoi } = mutation;
    const reponse = await api.ecrire(jeton, { ...envoi, force: false });
    if (!reponse.reseau) {
      r.surEnLigne(false);
      mettreEnFile(mutation);
      publierTables();
      return {
        ok: true,
        horsLigne: true,
        ...(mutation.record ? { record: mutation.record } : {}),
        message:
          'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
      };
    }
    if (issueEnvoi(reponse) === 'gardee') {
      // Le serveur n'a pas pu la prendre (occupé, disque indisponible…) : elle attend en file.
      mettreEnFile(mutation);
      publierTables();
      return {
        ok: true,
        horsLigne: true,
        ...(mutation.record ? { record: mutation.record } : {}),
        message: `${erreurServeur(reponse, "L'appareil maître n'a pas pu prendre l'opération.")} Opération gardée en brouillon local, elle sera renvoyée automatiquement.`,
      };
    }
    if (reponse.statut === 401) {
      r.surDeconnexion(erreurServeur(reponse, 'Session révoquée ou expirée par le Propriétaire.'));
      return {
        ok: false,
        message: erreurServeur(reponse, 'Session révoquée ou expirée par le Propriétaire.'),
      };
    }
    const conflit = reponse.statut === 409 ? conflitDe(mutation, reponse.corps.current) : null;
    if (conflit) {
      // L'édition reste en file (comptée, jamais perdue) jusqu'au choix fait dans la fenêtre.
      mettreEnFile({ ...mutation, conflit: conflit.distant });
      publierTables();
      r.surConflits([conflit]);
      return {
        ok: false,
        conflit: conflit.distant,
        message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
      };
    }
    if (reponse.statut === 403)
      return { ok: false, message: erreurServeur(reponse, 'Action refusée pour votre rôle.') };
    if (reponse.corps.ok === true) {
      r.surEnLigne(true);
      void rafraichir();
      const record = objet(reponse.corps.record);
      return {
        ok: true,
        message: '',
        ...(record || mutation.record ? { record: record ?? mutation.record } : {}),
      };
    }
    return {
      ok: false,
      message: erreurServeur(
        reponse,
        reponse.statut === 409 ? 'Conflit de version.' : "Action refusée par l'appareil maître.",
      ),
    };
  };

  let rejeuEnCours = false;
  // Attente après un refus passager du serveur : elle double à chaque refus, jusqu'au plafond.
  const maintenant = r.maintenant ?? Date.now;
  let attente = 0;
  let prochainRejeu = 0;
  const rejouer = async () => {
    const jeton = r.jeton();
    if (!jeton || rejeuEnCours) return;
    // Seules les écritures du compte connecté partent, sous sa session ; les autres attendent.
    const file = fileDuCompte(r.identifiant());
    if (file.length === 0) return;
    rejeuEnCours = true;
    const sorties = new Set<string>();
    const conflits: EntreeConflit[] = [];
    const rejets: string[] = [];
    let reseauPerdu = false;
    let serveurIndisponible = false;
    // Fiches dont une écriture attend la fenêtre de conflit : leurs écritures restent en file.
    const enConflit = new Set<string>();
    try {
      for (const m of file) {
        if (m.conflit || enConflit.has(cleFiche(m))) {
          enConflit.add(cleFiche(m));
          continue;
        }
        const { identifiant: _auteur, ...envoi } = m;
        const reponse = await api.ecrire(jeton, { ...envoi, force: false });
        const issue = issueEnvoi(reponse);
        if (issue === 'deconnexion') {
          retirerDeFile(sorties);
          r.surDeconnexion(erreurServeur(reponse, 'Session révoquée ou expirée.'));
          return;
        }
        if (issue === 'gardee') {
          // L'ordre de la file est gardé : celle-ci et les suivantes attendent le prochain rejeu.
          if (reponse.reseau) serveurIndisponible = true;
          else {
            r.surEnLigne(false);
            reseauPerdu = true;
          }
          break;
        }
        if (issue === 'rejetee' && reponse.reseau) {
          const conflit =
            reponse.statut === 409
              ? conflitDe(avecDerniereEdition(m, file), reponse.corps.current)
              : null;
          if (conflit) {
            conflits.push(conflit);
            marquerConflit(m.op_uuid, conflit.distant);
            enConflit.add(cleFiche(m));
            continue;
          }
          rejets.push(
            erreurServeur(
              reponse,
              reponse.statut === 403
                ? 'Action refusée pour votre rôle.'
                : "Action refusée par l'appareil maître.",
            ),
          );
        }
        sorties.add(m.op_uuid);
      }
    } finally {
      rejeuEnCours = false;
    }
    attente = serveurIndisponible
      ? Math.min(attente === 0 ? PERIODE_COLLABORATEUR_MS : attente * 2, ATTENTE_REJEU_MAX_MS)
      : 0;
    prochainRejeu = serveurIndisponible ? maintenant() + attente : 0;
    retirerDeFile(sorties);
    if (conflits.length > 0) r.surConflits(conflits);
    if (rejets.length > 0) r.surRejets(rejets);
    signalerFile();
    if (!reseauPerdu) await rafraichir();
    else publierTables();
  };

  const synchroniser = async (forcer = false) => {
    // Le geste du collaborateur rouvre la fenêtre des conflits reportés.
    if (forcer) {
      const file = fileDuCompte(r.identifiant());
      const reportes = file.flatMap((m) => {
        const conflit = m.conflit ? conflitDe(avecDerniereEdition(m, file), m.conflit) : null;
        return conflit ? [conflit] : [];
      });
      if (reportes.length > 0) r.surConflits(reportes);
    }
    const attendre = !forcer && maintenant() < prochainRejeu;
    if (fileDuCompte(r.identifiant()).length > 0 && !attendre) await rejouer();
    else await rafraichir();
  };

  const resoudreConflit = async (entree: EntreeConflit, choix: 'local' | 'distant') => {
    const jeton = r.jeton();
    if (choix === 'local') {
      if (!jeton) return;
      const record = { ...entree.local, op_uuid: nouvelUuid() };
      const baseVersion = Number(entree.distant.version_enregistrement);
      const reponse = await api.ecrire(jeton, {
        op_uuid: record.op_uuid,
        type: 'upsert',
        table: entree.table,
        record,
        ...(Number.isFinite(baseVersion) ? { base_version: baseVersion } : {}),
        cree_le: horodatageIso(),
        force: true,
      });
      const issue = issueEnvoi(reponse);
      // Pas prise pour l'instant : l'édition reste en file, en conflit, pour un autre essai.
      if (issue === 'gardee') return;
      if (issue === 'deconnexion') {
        r.surDeconnexion(erreurServeur(reponse, 'Session révoquée ou expirée.'));
        return;
      }
      if (issue === 'rejetee')
        r.surRejets([erreurServeur(reponse, "Action refusée par l'appareil maître.")]);
    }
    retirerFicheDeFile(r.identifiant(), entree.table, entree.id);
    signalerFile();
    await rafraichir();
  };

  return {
    rafraichir,
    ecrire,
    rejouer,
    synchroniser,
    resoudreConflit,
    oublier: () => {
      recues = {};
      etiquette = undefined;
    },
  };
}
