// Application, sur le principal, d'une écriture d'équipe tirée du serveur Wi-Fi : mêmes droits et
// mêmes contrôles que le serveur (règles du cœur), dernière ligne avant le magasin.
import { controlerFicheEquipe, MESSAGE_ID_INVALIDE, refusRole } from '../core/regles-ecriture';
import type { ValeursFiche } from '../core/types';
import { enregistrerFiche, supprimerFiches } from './fiches';
import { lireEnregistrement, lireTable } from './tables';

export interface EcritureEquipe {
  type?: string;
  table: string;
  record?: ValeursFiche;
  id?: string;
  utilisateur: string;
}

/**
 * `refus` : l'écriture est fausse et ne passera jamais (à écarter) ; sans `refus`, le magasin a
 * échoué et l'écriture est à rejouer.
 */
export type IssueEcritureEquipe =
  | { ok: true }
  | { ok: false; refus: true; message: string; champ?: string }
  | { ok: false; refus?: false; message: string };

export const MESSAGE_FICHE_INTROUVABLE =
  "Fiche introuvable : elle a déjà été supprimée ou n'existe pas.";

/** Rôle du compte de cet identifiant ; absent quand aucun compte ne le porte. */
async function roleDe(identifiant: string): Promise<unknown> {
  const cle = identifiant.toLowerCase();
  const comptes = await lireTable<{ identifiant?: unknown; role?: unknown }>('comptes');
  return comptes.find((c) => String(c.identifiant ?? '').toLowerCase() === cle)?.role;
}

export async function appliquerEcritureEquipe(e: EcritureEquipe): Promise<IssueEcritureEquipe> {
  const type = e.type === 'delete' ? 'delete' : 'upsert';
  const refusDuRole = refusRole(await roleDe(e.utilisateur), type);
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
  const r = await enregistrerFiche(e.table, valeurs, e.utilisateur, false);
  return r.ok ? { ok: true } : r;
}
