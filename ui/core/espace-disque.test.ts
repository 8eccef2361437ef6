import Dexie from 'dexie';
import { describe, expect, it } from 'vitest';
import { TEXTE_ESPACE_INSUFFISANT } from './espace-disque';
import { echec } from './resultat';

const quota = () => new DOMException('The quota has been exceeded.', 'QuotaExceededError');

describe('échec sur disque plein', () => {
  it.each([
    ['quota du navigateur', quota(), TEXTE_ESPACE_INSUFFISANT],
    [
      'transaction abandonnée par le quota (Dexie)',
      new Dexie.AbortError('Transaction aborted', quota()),
      TEXTE_ESPACE_INSUFFISANT,
    ],
    [
      'écriture groupée refusée (Dexie)',
      new Dexie.BulkError('1 of 2 failed', [quota()]),
      TEXTE_ESPACE_INSUFFISANT,
    ],
    [
      'base SQLite pleine (WebKit)',
      new DOMException('database or disk is full', 'UnknownError'),
      TEXTE_ESPACE_INSUFFISANT,
    ],
    [
      'système Linux',
      new Error('Écriture fichier impossible : No space left on device'),
      TEXTE_ESPACE_INSUFFISANT,
    ],
    [
      "texte de l'hôte, place voulue comprise",
      new Error('Espace disque insuffisant : il faut 357 Ko libres dans « /d », il reste 12 Ko.'),
      'Espace disque insuffisant : il faut 357 Ko libres dans « /d », il reste 12 Ko.',
    ],
    [
      'autre abandon',
      new Dexie.AbortError('Transaction aborted'),
      'Enregistrement non appliqué : Transaction aborted',
    ],
    ['autre erreur', new Error('Clé invalide'), 'Enregistrement non appliqué : Clé invalide'],
  ])('%s', (_cas, erreur, message) => {
    expect(echec('Enregistrement non appliqué', erreur)).toEqual({ ok: false, message });
  });
});
