// Écriture d'une fiche arbitrée par la fenêtre de conflit, avec son entrée de journal, en une
// transaction : la fiche porte déjà sa nouvelle version, son op_uuid neuf et sa date. Garder une
// fiche lève sa pierre tombale ; confirmer une suppression efface la fiche et note sa pierre.
import { moduleParTable } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import { echec, type Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { base } from './base';
import { codeFiche, modificationsFiche } from './fiches';
import { ajouterEntreesJournal, ajouterJournal } from './journal';
import { leverTombstones, noterSuppressions } from './tombstones';

type ActionResolution = 'CONFLIT_RESOLU_LOCAL' | 'CONFLIT_RESOLU_DISTANT';

async function dansTransaction(
  table: string,
  travail: (cible: ReturnType<typeof tableModule>) => Promise<void>,
): Promise<Resultat> {
  try {
    const db = base();
    const cible = tableModule(table);
    await db.transaction('rw', [cible, db.journal, db.meta], async () => {
      await travail(cible);
    });
    return { ok: true };
  } catch (erreur) {
    return echec('Résolution non enregistrée', erreur);
  }
}

function tableModule(table: string) {
  if (!moduleParTable(table)) throw new Error(`table inconnue « ${table} »`);
  return base().table<ValeursFiche, string>(table);
}

export function ecrireFicheResolue(
  table: string,
  fiche: ValeursFiche & { id: string; version_enregistrement: number },
  action: ActionResolution,
  auteur: string,
): Promise<Resultat> {
  return dansTransaction(table, async (cible) => {
    // L'entrée garde ce que la version choisie remplace : l'historique de la fiche la montre.
    const avant = await cible.get(fiche.id);
    const module = moduleParTable(table)!;
    await cible.put(fiche);
    await leverTombstones(table, [fiche.id]);
    await ajouterEntreesJournal([
      {
        utilisateur: auteur,
        action,
        cible: `${table}:${fiche.id}`,
        details: `version=${fiche.version_enregistrement}`,
        code: codeFiche(module, fiche),
        module: module.nom,
        modifications: modificationsFiche(module, avant, fiche),
      },
    ]);
  });
}

/**
 * Suppression confirmée : la fiche part (si elle est ici) et sa pierre porte la plus haute version
 * vue, si bien que l'autre appareil l'appliquera sans nouveau conflit.
 */
export function ecrireSuppressionResolue(
  table: string,
  id: string,
  version: number,
  action: ActionResolution,
  auteur: string,
): Promise<Resultat> {
  return dansTransaction(table, async (cible) => {
    await cible.delete(id);
    await noterSuppressions(table, [id], auteur, horodatageIso(), new Map([[id, version]]));
    await ajouterJournal(auteur, action, `${table}:${id}`, `suppression;version=${version}`);
  });
}
