// Essais d'écrans : une machine chargée (suites en parallèle, compilation à côté) dépasse
// souvent la seconde que testing-library accorde par défaut aux attentes findBy / waitFor.
import { configure } from '@testing-library/preact';

configure({ asyncUtilTimeout: 10_000 });
