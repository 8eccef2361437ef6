// Écriture d'une fiche arbitrée par la fenêtre de conflit, avec son entrée de journal, en une
// transaction : la fiche porte déjà sa nouvelle version, son op_uuid neuf et sa date.
import { moduleParTable } from '../core/catalogue';
import { echec, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import { ajouterJournal } from './journal';

export async function ecrireFicheResolue(
  table: string,
  fiche: ValeursFiche & { id: string; version_enregistrement: number },
  action: 'CONFLIT_RESOLU_LOCAL' | 'CONFLIT_RESOLU_DISTANT',
  auteur: string,
): Promise<Resultat> {
  try {
    if (!moduleParTable(table)) throw new Error(`table inconnue « ${table} »`);
    const db = base();
    const cible = db.table<ValeursFiche, string>(table);
    await db.transaction('rw', [cible, db.journal], async () => {
      await cible.put(fiche);
      await ajouterJournal(
        auteur,
        action,
        `${table}:${fiche.id}`,
        `version=${fiche.version_enregistrement}`,
      );
    });
    return { ok: true };
  } catch (erreur) {
    return echec('Résolution non enregistrée', erreur);
  }
}
