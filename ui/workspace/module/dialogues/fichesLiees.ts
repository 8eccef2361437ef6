// Ce que la suppression de demandes annonce : les fiches des autres modules qui désignent encore
// leurs codes, par module, comptées sur l'index des dossiers que lisent aussi le cockpit et l'écran
// « Dossier » (tables reçues du principal chez le collaborateur, magasin local sinon).
import {
  type CompteLies,
  codeDossier,
  compterFichesLiees,
  MODULE_DEMANDES,
} from '../../../core/dossiers';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { lireIndex, type SourceDossiers } from '../../dossier/donneesDossiers';

export async function fichesLieesSupprimees(
  module: DefinitionModule,
  supprimees: readonly ValeursFiche[],
  source: SourceDossiers,
): Promise<CompteLies[]> {
  if (module.table !== MODULE_DEMANDES.table) return [];
  return compterFichesLiees(await lireIndex(source), supprimees.map(codeDossier));
}
