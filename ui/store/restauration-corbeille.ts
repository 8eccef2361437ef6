// Sortie de la corbeille : restaurer des fiches (réenregistrées sous leur id) ou la vider.
import { echec, type Resultat } from '../core/resultat';
import { base } from './base';
import { cleEntree, type EntreeCorbeille } from './corbeille';
import { enregistrerFiches, refusTable } from './fiches';
import { ajouterJournal } from './journal';
import { estCleMetadonnee, type Fiche } from './metadonnees';
import { estTableModule } from './schema';

/** Valeurs métier d'une fiche de la corbeille : ses métadonnées seront reposées à l'écriture. */
function valeursRestaurees(fiche: Fiche): Record<string, unknown> {
  const valeurs: Record<string, unknown> = {
    id: fiche.id,
    est_exemple: fiche.est_exemple === true,
  };
  for (const [cle, valeur] of Object.entries(fiche))
    if (!estCleMetadonnee(cle)) valeurs[cle] = valeur;
  return valeurs;
}

/**
 * Restaure des fiches de la corbeille, en une transaction : chacune est réenregistrée sous son id
 * (entrée CREATION au journal, pierre tombale levée : les autres appareils la reçoivent de nouveau)
 * et quitte la corbeille. Rend le nombre de fiches restaurées.
 */
export async function restaurerCorbeille(
  table: string,
  ids: readonly string[],
  auteur: string,
): Promise<Resultat<{ nb: number }>> {
  if (!estTableModule(table)) return refusTable(table);
  try {
    const db = base();
    const nb = await db.transaction('rw', [db.table(table), db.journal, db.meta], async () => {
      const cles = ids.map((id) => cleEntree(table, id));
      const entrees = (await db.meta.bulkGet(cles))
        .filter((l) => l !== undefined)
        .map((l) => l.valeur as EntreeCorbeille);
      for (const formation of [false, true]) {
        const lot = entrees.filter((e) => (e.fiche.est_formation === true) === formation);
        if (lot.length === 0) continue;
        const resultat = await enregistrerFiches(
          table,
          lot.map((e) => valeursRestaurees(e.fiche)),
          auteur,
          formation,
        );
        if (!resultat.ok) throw new Error(resultat.message);
      }
      await db.meta.bulkDelete(entrees.map((e) => cleEntree(table, e.id)));
      return entrees.length;
    });
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Restauration non appliquée', erreur);
  }
}

/** Vide la corbeille d'une table (réservé au propriétaire par l'écran), journalisé. */
export async function viderCorbeille(
  table: string,
  auteur: string,
): Promise<Resultat<{ nb: number }>> {
  if (!estTableModule(table)) return refusTable(table);
  try {
    const db = base();
    const nb = await db.transaction('rw', [db.journal, db.meta], async () => {
      const cles = await db.meta.where('cle').startsWith(cleEntree(table, '')).primaryKeys();
      if (cles.length === 0) return 0;
      await db.meta.bulkDelete(cles);
      await ajouterJournal(
        auteur,
        'SUPPRESSION_GROUPEE',
        table,
        `corbeille_videe nb=${cles.length}`,
      );
      return cles.length;
    });
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Vidage de la corbeille non appliqué', erreur);
  }
}
