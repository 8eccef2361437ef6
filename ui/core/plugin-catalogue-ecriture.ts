// Extraction à la construction : les règles d'écriture d'équipe (rôles, tables, champs) écrites
// en JSON dans dist/, d'où la construction de l'hôte tire l'en-tête de son serveur Wi-Fi.
import type { Plugin } from 'vite';
import { catalogueEcriture } from './regles-ecriture';

export const FICHIER_CATALOGUE_ECRITURE = 'catalogue-ecriture.json';

export function pluginCatalogueEcriture(): Plugin {
  return {
    name: 'tolvex-catalogue-ecriture',
    apply: 'build',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: FICHIER_CATALOGUE_ECRITURE,
        source: `${JSON.stringify(catalogueEcriture(), null, 1)}\n`,
      });
    },
  };
}
