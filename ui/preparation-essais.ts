// Essais d'écrans : une machine chargée (suites en parallèle, compilation à côté) dépasse
// souvent la seconde que testing-library accorde par défaut aux attentes findBy / waitFor.
import { configure } from '@testing-library/preact';
import { afterAll } from 'vitest';

configure({ asyncUtilTimeout: 10_000 });

// Preact passe ses effets à l'image suivante (requestAnimationFrame, repli à 35 ms) : un rendu
// de fin d'essai laisse ce repli en attente. Le DOM de jsdom retiré avant lui, il appellerait
// cancelAnimationFrame disparu ; on le laisse passer avant de quitter le fichier.
afterAll(async () => {
  if (typeof document === 'undefined') return;
  await new Promise((fin) => setTimeout(fin, 60));
});
