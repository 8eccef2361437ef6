import { defineConfig } from 'vitest/config';
import { pluginHachageWasm } from './ui/access/plugin-hachage-wasm';

export default defineConfig({
  plugins: [pluginHachageWasm()],
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    exclude: ['ui/e2e/**', 'node_modules/**'],
    environment: 'node',
    // Les empreintes à 600 000 tours et les PDF réels dépassent 5 s sur une machine chargée.
    testTimeout: 60_000,
    setupFiles: ['ui/preparation-essais.ts'],
  },
});
