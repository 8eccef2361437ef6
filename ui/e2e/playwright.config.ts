import { defineConfig } from '@playwright/test';

// Chromium de Debian, jamais un navigateur téléchargé.
export const argumentsChromium = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Port du serveur de prévisualisation, modifiable pour lancer deux essais côte à côte.
export const portE2E = Number(process.env.TOLVEX_PORT_E2E ?? 4173);
const port = portE2E;

export default defineConfig({
  testDir: '.',
  testMatch: /.*\.spec\.ts$/,
  outputDir: '../../build/e2e-resultats',
  timeout: 60_000,
  workers: 1,
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    launchOptions: { executablePath: '/usr/bin/chromium', args: argumentsChromium },
    screenshot: 'only-on-failure',
  },
  webServer: {
    command: `npx vite preview --port ${port} --strictPort --host 127.0.0.1 --bypass-lock`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    cwd: '../..',
  },
});
