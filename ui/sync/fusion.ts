// Règle de fusion d'une table reçue dans un paquet : pure, elle ne lit ni n'écrit rien.
import type { ValeursFiche } from '../core/types';
import { modifieeApresSuppression, type Tombstone } from '../store/tombstones';
import type { EntreeConflit } from './conflits';

export interface ResultatFusion {
  ajouts: ValeursFiche[];
  remplacements: ValeursFiche[];
  conflits: EntreeConflit[];
}

/**
 * Texte de comparaison à version égale : `modifie_le` et `op_uuid` vidés (ajoutés vides, après les
 * autres membres, quand ils manquent) ; l'ordre des membres compte, comme dans la fiche elle-même.
 */
function texteComparaison(fiche: ValeursFiche): string {
  return JSON.stringify({ ...fiche, modifie_le: '', op_uuid: '' });
}

/** Vrai quand la version reçue l'emporte sur la locale ; une version reçue absente ne l'emporte jamais. */
function plusRecente(entrante: unknown, locale: unknown): boolean {
  if (typeof entrante !== 'number') return false;
  return typeof locale !== 'number' || entrante > locale;
}

/**
 * Fusion d'une table : fiche inconnue → ajout ; version reçue plus grande → remplacement ; même
 * version au contenu différent → conflit ; version reçue plus petite → rien. Une fiche supprimée
 * ici (pierre locale) ne revient que si elle a été modifiée après la version supprimée, et alors
 * comme conflit à arbitrer ; sinon la suppression la couvre et rien n'est fait. Les fiches reçues
 * sont reprises telles quelles (versions, op_uuid, dates et drapeaux compris).
 */
export function fusionnerTable(
  locales: readonly ValeursFiche[],
  entrantes: readonly ValeursFiche[],
  table: string,
  pierres: ReadonlyMap<string, Tombstone> = new Map(),
): ResultatFusion {
  const parId = new Map<unknown, ValeursFiche>();
  for (const f of locales) parId.set(f.id, f);
  const resultat: ResultatFusion = { ajouts: [], remplacements: [], conflits: [] };
  for (const distant of entrantes) {
    const id = String(distant.id);
    const local = parId.get(distant.id);
    const pierre = local ? undefined : pierres.get(id);
    if (pierre) {
      if (modifieeApresSuppression(distant, pierre))
        resultat.conflits.push({
          table,
          id,
          local: { id },
          distant,
          source: 'paquet',
          suppression: { cote: 'local', pierre },
        });
    } else if (!local) {
      resultat.ajouts.push(distant);
    } else if (plusRecente(distant.version_enregistrement, local.version_enregistrement)) {
      resultat.remplacements.push(distant);
    } else if (
      distant.version_enregistrement === local.version_enregistrement &&
      texteComparaison(distant) !== texteComparaison(local)
    ) {
      resultat.conflits.push({ table, id, local, distant, source: 'paquet' });
    }
  }
  return resultat;
}
