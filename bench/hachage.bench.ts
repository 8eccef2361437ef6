// Banc de l'empreinte d'un secret (600 000 itérations) dans Chromium : le cœur WebAssembly, chemin
// des pages sans crypto.subtle, face à WebCrypto et à @noble/hashes, mesurés en alternance.
import { hacherSecret, preparerHachage } from '../ui/access/hachage';
import { deriverEmpreinte, type MoteurHachage } from '../ui/access/hachage-calcul';
import { chronometrer, chronometrerEnAlternance, mediane, publierBanc } from './banc';

const REPRISES = 5;
const SEL = '00112233445566778899aabbccddeeff';
// Première connexion d'un collaborateur : mot de passe initial, PIN initial, puis nouveau mot de
// passe et nouveau PIN sous un nouveau sel, demandés ensemble aux workers comme le fait l'écran.
const EMPREINTES_PREMIER_ACCES = 4;
// L'écran prépare les workers à son affichage ; la saisie (code, PIN, nouveaux PIN et mot de
// passe, chacun deux fois) dure bien plus que cette pause.
const SAISIE_MS = 2000;

async function empreinte(moteur: MoteurHachage, secret = '482913'): Promise<void> {
  const r = await deriverEmpreinte(secret, SEL, 600_000, moteur);
  if (r.moteur !== moteur) throw new Error(`${moteur} demandé, ${r.moteur} utilisé`);
}

const premierAcces = (moteur: MoteurHachage) => async () => {
  await Promise.all(
    Array.from({ length: EMPREINTES_PREMIER_ACCES }, (_, i) =>
      hacherSecret(`secret-${i}`, SEL, 600_000, moteur),
    ),
  );
};

publierBanc('Empreinte PBKDF2-HMAC-SHA-256, 600 000 itérations (Chromium)', async () => {
  if (!globalThis.crypto?.subtle) throw new Error('WebCrypto absent : la référence manque');
  // Comme à l'écran : workers préparés à l'affichage, puis la saisie, puis l'envoi.
  preparerHachage();
  await new Promise((ok) => setTimeout(ok, SAISIE_MS));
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
      libelle: `Premier accès d'un collaborateur (${EMPREINTES_PREMIER_ACCES} empreintes WebAssembly par les workers préparés à l'affichage, ${navigator.hardwareConcurrency} cœurs)`,
      valeur: connexionWasm!,
      unite: 'ms',
      reference: { libelle: 'WebCrypto', valeur: connexionWebCrypto! },
      objectif: { max: 1000 },
    },
  ];
});
