// Lecture et écriture de la progression : enregistrements de la table `formation`, sans
// métadonnées ni journal, et nombre de fiches d'entraînement de chaque module.
import { MODULES } from '../../core/catalogue';
import type { DefinitionModule } from '../../core/types';
import { ecrireEnregistrement, lireTable } from '../../store/tables';
import { progressionsApprenant, type Progression, type ProgressionLue } from './progression';

const TABLE_FORMATION = 'formation';

/** Progressions de l'apprenant ; une lecture impossible laisse chaque module « À commencer ». */
export async function lireProgressions(apprenant: string): Promise<Map<string, ProgressionLue>> {
  try {
    return progressionsApprenant(await lireTable<unknown>(TABLE_FORMATION), apprenant);
  } catch {
    return new Map();
  }
}

/** Fiches d'entraînement (de tous les utilisateurs) par module. */
export async function compterFichesFormation(
  modules: readonly DefinitionModule[] = MODULES,
): Promise<Map<string, number>> {
  const comptes = new Map<string, number>();
  for (const module of modules) {
    try {
      comptes.set(
        module.id,
        (await lireTable(module.table)).filter((f) => f.est_formation === true).length,
      );
    } catch {
      comptes.set(module.id, 0);
    }
  }
  return comptes;
}

export async function ecrireProgression(progression: Progression): Promise<void> {
  await ecrireEnregistrement<Progression>(TABLE_FORMATION, progression);
}
