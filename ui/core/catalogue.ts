// Catalogue des modules : la liste ordonnée que parcourent écrans, magasin, documents,
// sauvegardes, paquets de synchronisation et instantanés. Rien n'est écrit pour un module précis.
import { dateDuJour } from './dates';
import { MODULE_BUDGET_VISA } from './modules/budget-visa';
import { MODULE_DEMANDES_VISA } from './modules/demandes-visa';
import { MODULE_DEPART_LOGISTIQUE } from './modules/depart-logistique';
import { MODULE_PIECES_ANTIREFUS } from './modules/pieces-antirefus';
import { MODULE_RDV_BIOMETRIE } from './modules/rdv-biometrie';
import type { ChampChoix, DefinitionModule, ValeursFiche } from './types';

/** Les cinq modules, dans l'ordre des menus, des tuiles et des tables. */
export const MODULES: readonly DefinitionModule[] = [
  MODULE_DEMANDES_VISA,
  MODULE_PIECES_ANTIREFUS,
  MODULE_RDV_BIOMETRIE,
  MODULE_DEPART_LOGISTIQUE,
  MODULE_BUDGET_VISA,
];

/** Module de cet identifiant ; le premier module quand l'identifiant est inconnu. */
export function moduleParId(id: string): DefinitionModule {
  return MODULES.find((m) => m.id === id) ?? MODULES[0]!;
}

/** Module dont c'est la table, s'il existe (champs référence, conflits, tables reçues). */
export function moduleParTable(table: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.table === table);
}

/** Nom court du module, ou son nom complet à défaut. */
export function nomCourtModule(module: DefinitionModule): string {
  return module.nomCourt ?? module.nom;
}

/** Champ de statut du module : son premier champ de genre `statut`. */
export function champStatut(module: DefinitionModule): ChampChoix | undefined {
  return module.champs.find((c): c is ChampChoix => c.type === 'statut');
}

/** Première colonne : elle étiquette lignes, sélections et documents. */
export function premiereColonne(module: DefinitionModule): string {
  return module.colonnes[0] ?? '';
}

/** Valeurs d'une nouvelle fiche (formulaire, création rapide). */
export function valeursCreation(module: DefinitionModule): ValeursFiche {
  const valeurs: ValeursFiche = {};
  for (const champ of module.champs) {
    if (champ.auto) valeurs[champ.cle] = champ.auto();
    else if (champ.type === 'date') valeurs[champ.cle] = dateDuJour();
    else if ((champ.type === 'statut' || champ.type === 'select') && champ.options.length > 0)
      valeurs[champ.cle] = champ.options[0];
    else if (champ.type === 'booleen') valeurs[champ.cle] = true;
    else valeurs[champ.cle] = '';
  }
  return valeurs;
}

/** Copie des valeurs où chaque champ calculé, dans l'ordre des champs, prend le résultat de sa formule. */
export function appliquerCalcules<T extends ValeursFiche>(module: DefinitionModule, valeurs: T): T {
  const resultat: ValeursFiche = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === 'calcule') resultat[champ.cle] = champ.calcule(resultat);
  }
  return resultat as T;
}
