// Le navigateur d'un collaborateur : Chromium de Debian où le nom collab.lan mène à la boucle
// locale, si bien qu'une page servie sous ce nom en http:// est une origine ordinaire, hors
// contexte sécurisé (127.0.0.1 reste, lui, une origine sécurisée).
import { expect, type Page } from '@playwright/test';
import { argumentsChromium } from './playwright.config';

/** À passer à `test.use` : collab.lan résolu vers 127.0.0.1. */
export const CHROMIUM_COLLAB_LAN = {
  launchOptions: {
    executablePath: '/usr/bin/chromium',
    args: [...argumentsChromium, '--host-resolver-rules=MAP collab.lan 127.0.0.1'],
  },
};

/** La page n'est pas un contexte sécurisé et n'a donc pas crypto.subtle. */
export async function verifierHorsContexteSecurise(page: Page): Promise<void> {
  expect(
    await page.evaluate(() => ({
      securise: window.isSecureContext,
      subtle: typeof crypto.subtle,
    })),
  ).toEqual({
    securise: false,
    subtle: 'undefined',
  });
}
