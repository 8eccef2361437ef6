// Conflits de synchronisation : une fiche modifiée des deux côtés depuis leur dernier accord, ou
// supprimée d'un côté après avoir été modifiée de l'autre. La liste en attente vit en mémoire
// seulement (état de la racine) ; fermer la fenêtre la perd.
import type { ValeursFiche } from '../core/types';
import type { Tombstone } from '../store/tombstones';

export type SourceConflit = 'paquet' | 'wifi';

export type ChoixConflit = 'local' | 'distant';

export interface EntreeConflit {
  table: string;
  id: string;
  /** La fiche telle que cet appareil la tient (ou a tenté de l'écrire). */
  local: ValeursFiche;
  /** La fiche de l'autre côté : celle du paquet, ou celle du maître (réponse 409). */
  distant: ValeursFiche;
  source: SourceConflit;
  /**
   * Suppression contre modification plus récente : le côté qui a supprimé (sa fiche se réduit à
   * son id) et sa pierre tombale. Choisir ce côté supprime la fiche, choisir l'autre la garde.
   */
  suppression?: { cote: ChoixConflit; pierre: Tombstone };
}

/** Version d'une fiche pour l'arbitrage : 1 quand elle manque. */
export function versionOuUn(fiche: ValeursFiche): number {
  const v = fiche.version_enregistrement;
  return typeof v === 'number' ? v : 1;
}

/** Version écrite par une résolution : au-dessus des deux côtés, elle l'emporte au prochain échange. */
export function versionResolue(entree: EntreeConflit): number {
  return (
    Math.max(
      versionOuUn(entree.local),
      versionOuUn(entree.distant),
      entree.suppression?.pierre.version_enregistrement ?? 0,
    ) + 1
  );
}

/** Conflit d'une pierre reçue contre la fiche locale modifiée depuis la version supprimée. */
export function conflitSuppressionDistante(
  table: string,
  local: ValeursFiche,
  pierre: Tombstone,
): EntreeConflit {
  return {
    table,
    id: pierre.id,
    local,
    distant: { id: pierre.id },
    source: 'paquet',
    suppression: { cote: 'distant', pierre },
  };
}
