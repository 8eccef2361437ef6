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

/**
 * Jonction par invitation, saisie au clavier du collaborateur : code validé, accès initiaux remis
 * par le propriétaire, puis mot de passe et PIN personnels ; rend après l'envoi.
 */
export async function rejoindreParInvitation(
  collab: Page,
  lien: string,
  acces: { motDePasse: string; pinInitial: string; pinPersonnel: string },
): Promise<void> {
  await collab.goto(lien);
  await collab.getByRole('button', { name: "Valider le code d'invitation" }).click();
  await collab
    .getByLabel('Mot de passe initial (remis par le Propriétaire) *')
    .fill(acces.motDePasse);
  await collab.getByLabel('Code PIN initial à 6 chiffres *').fill(acces.pinInitial);
  await collab.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill('Perso-2026!');
  await collab.getByLabel('Confirmer le nouveau mot de passe *').fill('Perso-2026!');
  await collab.getByLabel('Nouveau PIN (6 chiffres) *').fill(acces.pinPersonnel);
  await collab.getByLabel('Confirmer le nouveau PIN *').fill(acces.pinPersonnel);
  await collab
    .getByRole('button', { name: "Enregistrer mes accès et ouvrir l'application" })
    .click();
}
