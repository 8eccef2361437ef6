// Fiches d'exemple des cinq modules : identifiants fixes (ex-<module>-<n>), donc génération
// idempotente ; l'effacement ne touche que les fiches dont est_exemple vaut exactement vrai.
// Chaque opération tient en une transaction sur les tables des modules et le journal : deux
// lancements simultanés se suivent (15 puis 0), et un échec ne laisse rien de partiel.
import { MODULES, appliquerCalcules } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import { echec, type Resultat } from '../core/resultat';
import { base } from './base';
import { ajouterJournal } from './journal';
import type { Fiche } from './metadonnees';
import { TABLES_MODULES } from './schema';

/** Transaction sur toutes les tables de module et le journal. */
function dansTransaction<T>(travail: () => Promise<T>): Promise<T> {
  const db = base();
  return db.transaction('rw', [...TABLES_MODULES.map((t) => db.table(t)), db.journal], travail);
}

/** Écrit les exemples absents et rend leur nombre ; journalise GENERATION_EXEMPLES même pour 0. */
export async function genererExemples(identifiant: string): Promise<Resultat<{ nb: number }>> {
  try {
    const nb = await dansTransaction(async () => {
      const instant = horodatageIso();
      let nb = 0;
      for (const module of MODULES) {
        const table = base().table<Fiche, string>(module.table);
        const ids = module.exemples.map((_, index) => `ex-${module.id}-${index + 1}`);
        const presentes = await table.bulkGet(ids);
        const nouvelles = module.exemples.flatMap((exemple, index): Fiche[] => {
          if (presentes[index] !== undefined) return [];
          const id = ids[index]!;
          return [
            {
              ...appliquerCalcules(module, { ...exemple }),
              id,
              op_uuid: `op-${id}`,
              version_enregistrement: 1,
              cree_le: instant,
              modifie_le: instant,
              est_exemple: true,
              est_formation: false,
            },
          ];
        });
        await table.bulkPut(nouvelles);
        nb += nouvelles.length;
      }
      await ajouterJournal(identifiant, 'GENERATION_EXEMPLES', 'tous_modules', `nb=${nb}`);
      return nb;
    });
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Génération des exemples interrompue', erreur);
  }
}

/** Nombre de fiches d'exemple de chaque module qui en a (avant l'effacement, pour le dire). */
export async function compterExemples(): Promise<{ module: string; nb: number }[]> {
  const comptes = await Promise.all(
    MODULES.map(async (module) => ({
      module: module.nom,
      nb: (await base().table<Fiche, string>(module.table).toArray()).filter(
        (f) => f.est_exemple === true,
      ).length,
    })),
  );
  return comptes.filter((c) => c.nb > 0);
}

/** Supprime les fiches d'exemple (sans pierre tombale) et rend leur nombre ; journalise EFFACEMENT_EXEMPLES. */
export async function effacerExemples(identifiant: string): Promise<Resultat<{ nb: number }>> {
  try {
    const nb = await dansTransaction(async () => {
      let nb = 0;
      for (const module of MODULES) {
        const table = base().table<Fiche, string>(module.table);
        const ids = (await table.toArray()).filter((f) => f.est_exemple === true).map((f) => f.id);
        await table.bulkDelete(ids);
        nb += ids.length;
      }
      await ajouterJournal(identifiant, 'EFFACEMENT_EXEMPLES', 'tous_modules', `nb=${nb}`);
      return nb;
    });
    return { ok: true, nb };
  } catch (erreur) {
    return echec('Effacement des exemples interrompu', erreur);
  }
}
