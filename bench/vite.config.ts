// Construction des pages de banc (bench/run.mjs) : mêmes greffons que l'interface pour le JSX et
// le cœur d'empreinte WebAssembly.
import preact from '@preact/preset-vite';
import { defineConfig } from 'vite';
import { pluginHachageWasm } from '../ui/access/plugin-hachage-wasm';

export default defineConfig({
  plugins: [preact(), pluginHachageWasm()],
  worker: { plugins: () => [pluginHachageWasm()] },
});
