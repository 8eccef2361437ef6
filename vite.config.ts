import { defineConfig, type Plugin } from 'vite';
import preact from '@preact/preset-vite';
import { cpSync, existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { pluginHachageWasm } from './ui/access/plugin-hachage-wasm';
import { pluginCatalogueEcriture } from './ui/core/plugin-catalogue-ecriture';
import { pluginIcones } from './ui/icones/plugin-icones';

const racineUi = resolve(import.meta.dirname, 'ui');
const sortie = resolve(import.meta.dirname, 'dist');

// Les fichiers statiques vivent à côté du code de l'interface (favicon, logos) :
// on les recopie tels quels dans dist/ sans dossier public séparé.
function copierStatiques(): Plugin {
  return {
    name: 'tolvex-statiques',
    apply: 'build',
    closeBundle() {
      for (const nom of ['favicon.svg', 'medias']) {
        const source = resolve(racineUi, nom);
        if (existsSync(source)) cpSync(source, resolve(sortie, nom), { recursive: true });
      }
    },
  };
}

export default defineConfig({
  root: racineUi,
  base: './',
  publicDir: false,
  plugins: [
    preact(),
    copierStatiques(),
    pluginIcones(sortie),
    pluginHachageWasm(),
    pluginCatalogueEcriture(),
  ],
  // Le worker d'empreinte est construit à part : il lui faut aussi le module WebAssembly.
  worker: { plugins: () => [pluginHachageWasm()] },
  // Les essais de bout en bout ouvrent la page sous un nom d'hôte ordinaire (contexte non sécurisé).
  preview: { allowedHosts: ['collab.lan'] },
  // Dépendances facultatives de jsPDF (html(), SVG) jamais appelées par les documents.
  resolve: {
    alias: Object.fromEntries(
      ['html2canvas', 'dompurify', 'canvg'].map((nom) => [
        nom,
        resolve(racineUi, 'documents/pdf/module-absent.ts'),
      ]),
    ),
  },
  build: {
    outDir: sortie,
    emptyOutDir: true,
    target: 'es2022',
    assetsDir: 'assets',
    modulePreload: { polyfill: false },
  },
});
