// Banc de l'empreinte d'un secret (600 000 itérations) dans Chromium : le cœur WebAssembly, chemin
// des pages sans crypto.subtle, face à WebCrypto et à @noble/hashes, mesurés en alternance.
import { deriverEmpreinte, type MoteurHachage } from '../ui/access/hachage-calcul';
import { chronometrer, chronometrerEnAlternance, mediane, publierBanc } from './banc';

const REPRISES = 5;
const SEL = '00112233445566778899aabbccddeeff';
// Première connexion d'un collaborateur : mot de passe initial, PIN initial, puis nouveau mot de
// passe et nouveau PIN sous un nouveau sel.
const EMPREINTES_PREMIER_ACCES = 4;

async function empreinte(moteur: MoteurHachage, secret = '482913'): Promise<void> {
  const r = await deriverEmpreinte(secret, SEL, 600_000, moteur);
  if (r.moteur !== moteur) throw new Error(`${moteur} demandé, ${r.moteur} utilisé`);
}

const premierAcces = (moteur: MoteurHachage) => async () => {
  for (let i = 0; i < EMPREINTES_PREMIER_ACCES; i += 1) await empreinte(moteur, `secret-${i}`);
};

publierBanc('Empreinte PBKDF2-HMAC-SHA-256, 600 000 itérations (Chromium)', async () => {
  if (!globalThis.crypto?.subtle) throw new Error('WebCrypto absent : la référence manque');
  // D'abord à froid : compilation du module et passage au compilateur optimisant compris.
  const [connexionWasm] = await chronometrer(1, premierAcces('wasm'));
  const [connexionWebCrypto] = await chronometrer(1, premierAcces('webcrypto'));
  const [wasm, webcrypto] = await chronometrerEnAlternance(
    REPRISES,
    () => empreinte('wasm'),
    () => empreinte('webcrypto'),
  );
  const [noble, webcryptoBis] = await chronometrerEnAlternance(
    3,
    () => empreinte('noble'),
    () => empreinte('webcrypto'),
  );
  return [
    {
      libelle: 'Cœur WebAssembly (sans crypto.subtle), médiane',
      valeur: mediane(wasm),
      unite: 'ms',
      reference: { libelle: 'WebCrypto', valeur: mediane(webcrypto) },
      objectif: { rapportMax: 2.2 },
    },
    {
      libelle: '@noble/hashes (dernier recours, sans WebAssembly), médiane',
      valeur: mediane(noble),
      unite: 'ms',
      reference: { libelle: 'WebCrypto', valeur: mediane(webcryptoBis) },
    },
    {
      libelle: `Premier accès d'un collaborateur (${EMPREINTES_PREMIER_ACCES} empreintes WebAssembly, module froid)`,
      valeur: connexionWasm!,
      unite: 'ms',
      reference: { libelle: 'WebCrypto', valeur: connexionWebCrypto! },
      objectif: { max: 1000 },
    },
  ];
});
