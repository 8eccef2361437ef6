import { defineConfig } from 'vitest/config';

export default defineConfig({
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    exclude: ['ui/e2e/**', 'node_modules/**'],
    environment: 'node',
  },
});
