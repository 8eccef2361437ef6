// Application, sur le principal, d'une écriture d'équipe tirée du serveur Wi-Fi : mêmes droits et
// mêmes contrôles que le serveur (règles du cœur), dernière ligne avant le magasin.
import { moduleParTable } from '../core/catalogue';
import { controlerFicheEquipe, MESSAGE_ID_INVALIDE, refusRole } from '../core/regles-ecriture';
import { echec } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import { codeFiche, enregistrerFiche, supprimerFiches } from './fiches';
import { ajouterEntreesJournal } from './journal';
import { lireEnregistrement, lireTable } from './tables';

export interface EcritureEquipe {
  type?: string;
  table: string;
  record?: ValeursFiche;
  id?: string;
  utilisateur: string;
  /** Version stockée qu'un téléphone a remplacée par la sienne (« Garder ma version locale »). */
  versionEcrasee?: number;
}

/**
 * `refus` : l'écriture est fausse et ne passera jamais (à écarter) ; sans `refus`, le magasin a
 * échoué et l'écriture est à rejouer.
 */
export type IssueEcritureEquipe =
  /** `avis` : ce que le propriétaire doit savoir de l'écriture (sa version remplacée). */
  | { ok: true; avis?: string }
  | { ok: false; refus: true; message: string; champ?: string }
  | { ok: false; refus?: false; message: string };

export const MESSAGE_FICHE_INTROUVABLE =
  "Fiche introuvable : elle a déjà été supprimée ou n'existe pas.";

interface CompteLu {
  identifiant?: unknown;
  role?: unknown;
  nom_complet?: unknown;
}

/** Compte de cet identifiant ; absent quand aucun compte ne le porte. */
async function compteDe(identifiant: string): Promise<CompteLu | undefined> {
  const cle = identifiant.toLowerCase();
  const comptes = await lireTable<CompteLu>('comptes');
  return comptes.find((c) => String(c.identifiant ?? '').toLowerCase() === cle);
}

/**
 * Version d'un téléphone gardée par-dessus celle du principal : la fiche et une note dans son
 * historique, en une transaction ; l'avis nomme la fiche et le collaborateur.
 */
async function enregistrerEcrasante(
  table: string,
  valeurs: ValeursFiche,
  utilisateur: string,
  nom: string,
  versionEcrasee: number,
): Promise<IssueEcritureEquipe> {
  try {
    const db = base();
    return await db.transaction('rw', [db.table(table), db.journal, db.meta], async () => {
      const r = await enregistrerFiche(table, valeurs, utilisateur, false);
      if (!r.ok) return r;
      // Table de module contrôlée par les règles d'écriture : son module existe.
      const module = moduleParTable(table)!;
      const code = codeFiche(module, r.fiche);
      await ajouterEntreesJournal([
        {
          utilisateur,
          action: 'CONFLIT_RESOLU_DISTANT',
          cible: `${table}:${r.fiche.id}`,
          details: `Version de ${nom} gardée sur conflit : elle remplace la v${versionEcrasee}`,
          code,
          module: module.nom,
          modifications: {},
        },
      ]);
      return {
        ok: true as const,
        avis: `${nom} a gardé sa version de la fiche ${code} (${module.nom}) : votre version v${versionEcrasee} est remplacée. Son historique permet de la rétablir.`,
      };
    });
  } catch (erreur) {
    return echec('Enregistrement non appliqué', erreur);
  }
}

export async function appliquerEcritureEquipe(e: EcritureEquipe): Promise<IssueEcritureEquipe> {
  const type = e.type === 'delete' ? 'delete' : 'upsert';
  const compte = await compteDe(e.utilisateur);
  const refusDuRole = refusRole(compte?.role, type);
  if (refusDuRole) return { ok: false, refus: true, message: refusDuRole };

  if (type === 'delete') {
    if (typeof e.id !== 'string' || e.id === '' || !(await lireEnregistrement(e.table, e.id)))
      return { ok: false, refus: true, message: MESSAGE_FICHE_INTROUVABLE };
    const r = await supprimerFiches(e.table, [e.id], e.utilisateur);
    return r.ok ? { ok: true } : r;
  }
  const record = e.record;
  if (!record || typeof record !== 'object' || typeof record.id !== 'string')
    return { ok: false, refus: true, message: MESSAGE_ID_INVALIDE };
  const stockee = await lireEnregistrement(e.table, record.id);
  const refus = controlerFicheEquipe(e.table, record, stockee);
  if (refus) return { ok: false, refus: true, ...refus };
  // Seul le chargeur d'exemples du propriétaire marque un exemple : la marque stockée reste.
  const { est_exemple: _ignoree, ...valeurs } = record;
  if (e.versionEcrasee !== undefined && stockee) {
    const nom = String(compte?.nom_complet || e.utilisateur);
    return enregistrerEcrasante(e.table, valeurs, e.utilisateur, nom, e.versionEcrasee);
  }
  const r = await enregistrerFiche(e.table, valeurs, e.utilisateur, false);
  return r.ok ? { ok: true } : r;
}
