// Calculs tirés d'une liste de fiches (tri, indicateurs, largeurs de colonnes), gardés tant que ce
// même tableau vit : la copie mémoire d'une table inchangée rend le même tableau, et rouvrir le
// module ne refait rien sur ses 20 000 fiches. Les tableaux de fiches ne sont jamais modifiés en
// place : un changement de table en donne un nouveau.
const memos = new WeakMap<readonly unknown[], Map<string, unknown>>();

// Quelques tris et vues par liste ; au-delà, le plus ancien est oublié.
const PAR_LISTE = 8;

export function selonListe<T>(liste: readonly unknown[], cle: string, calculer: () => T): T {
  let memo = memos.get(liste);
  if (!memo) {
    memo = new Map();
    memos.set(liste, memo);
  }
  if (memo.has(cle)) {
    const valeur = memo.get(cle) as T;
    memo.delete(cle);
    memo.set(cle, valeur);
    return valeur;
  }
  const valeur = calculer();
  memo.set(cle, valeur);
  if (memo.size > PAR_LISTE) memo.delete(memo.keys().next().value!);
  return valeur;
}
