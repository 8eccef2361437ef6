// Corbeille des suppressions : chaque fiche supprimée (par le propriétaire ou par l'équipe, appliquée
// sur l'appareil maître) y est gardée 30 jours, une entrée de `meta` par fiche (« corbeille|table|id »).
// Les pierres tombales et la synchronisation ne changent pas : pour les autres appareils, la fiche
// est supprimée ; la restaurer l'enregistre de nouveau et lève sa pierre.
import { base, enEcriture } from './base';
import type { Fiche } from './metadonnees';

export const PREFIXE_CORBEILLE = 'corbeille|';
/** Durée de garde d'une fiche dans la corbeille. */
export const JOURS_CORBEILLE = 30;
const DUREE_MS = JOURS_CORBEILLE * 24 * 3600 * 1000;

export interface EntreeCorbeille {
  table: string;
  id: string;
  /** La fiche telle qu'elle était stockée au moment de sa suppression. */
  fiche: Fiche;
  supprime_le: string;
  supprime_par: string;
}

export const cleEntree = (table: string, id: string) => `${PREFIXE_CORBEILLE}${table}|${id}`;

/**
 * Place des fiches dans la corbeille (dans la transaction de l'appelant quand elle couvre `meta`).
 * Une fiche déjà présente sous le même id est remplacée par la plus récente.
 */
export function mettreALaCorbeille(
  table: string,
  fiches: readonly Fiche[],
  auteur: string,
  instant: string,
): Promise<void> {
  const db = base();
  return enEcriture([db.meta], async () => {
    if (fiches.length === 0) return;
    await db.meta.bulkPut(
      fiches.map((fiche) => ({
        cle: cleEntree(table, String(fiche.id)),
        valeur: { table, id: String(fiche.id), fiche, supprime_le: instant, supprime_par: auteur },
      })),
    );
  });
}

/** Entrée expirée : supprimée il y a plus de 30 jours (ou à une date illisible). */
function expiree(entree: EntreeCorbeille, maintenant: number): boolean {
  const quand = Date.parse(entree.supprime_le);
  return !Number.isFinite(quand) || maintenant - quand > DUREE_MS;
}

/**
 * Fiches de la corbeille d'une table, la plus récemment supprimée d'abord. Les entrées de plus de
 * 30 jours sont effacées au passage.
 */
export async function lireCorbeille(
  table: string,
  maintenant: number = Date.now(),
): Promise<EntreeCorbeille[]> {
  const db = base();
  const lignes = await db.meta.where('cle').startsWith(cleEntree(table, '')).toArray();
  const entrees = lignes.map((l) => l.valeur as EntreeCorbeille);
  const perimees = lignes.filter((_, i) => expiree(entrees[i]!, maintenant)).map((l) => l.cle);
  if (perimees.length > 0) await db.meta.bulkDelete(perimees);
  return entrees
    .filter((e) => !expiree(e, maintenant))
    .sort((a, b) => b.supprime_le.localeCompare(a.supprime_le));
}
