// Conflits de synchronisation : une fiche modifiée des deux côtés depuis leur dernier accord.
// La liste en attente vit en mémoire seulement (état de la racine) ; fermer la fenêtre la perd.
import type { ValeursFiche } from '../core/types';

export type SourceConflit = 'paquet' | 'wifi';

export interface EntreeConflit {
  table: string;
  id: string;
  /** La fiche telle que cet appareil la tient (ou a tenté de l'écrire). */
  local: ValeursFiche;
  /** La fiche de l'autre côté : celle du paquet, ou celle du maître (réponse 409). */
  distant: ValeursFiche;
  source: SourceConflit;
}

export type ChoixConflit = 'local' | 'distant';

/** Version d'une fiche pour l'arbitrage : 1 quand elle manque. */
export function versionOuUn(fiche: ValeursFiche): number {
  const v = fiche.version_enregistrement;
  return typeof v === 'number' ? v : 1;
}

/** Version écrite par une résolution : au-dessus des deux côtés, elle l'emporte au prochain échange. */
export function versionResolue(entree: EntreeConflit): number {
  return Math.max(versionOuUn(entree.local), versionOuUn(entree.distant)) + 1;
}
