import { defineConfig } from 'vitest/config';

export default defineConfig({
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    exclude: ['ui/e2e/**', 'node_modules/**'],
    environment: 'node',
  },
});
