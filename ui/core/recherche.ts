// Forme de comparaison de la recherche : sans accents ni casse, pour que « senegal » trouve « Sénégal ».
// La requête est en plus rognée par l'appelant ; les valeurs des fiches ne le sont pas.
export function normaliserRecherche(texte: string): string {
  return texte
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase();
}
