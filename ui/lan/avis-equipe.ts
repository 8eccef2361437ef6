// Avis du principal sur les écritures de l'équipe (version du propriétaire remplacée par celle d'un
// téléphone) : la coordination les signale, la coquille les montre quel que soit l'écran.
const ecouteurs = new Set<(texte: string) => void>();

export function signalerAvisEquipe(texte: string): void {
  for (const e of [...ecouteurs]) e(texte);
}

/** Appelle `ecouteur` à chaque avis ; rend la fonction qui l'arrête. */
export function ecouterAvisEquipe(ecouteur: (texte: string) => void): () => void {
  ecouteurs.add(ecouteur);
  return () => {
    ecouteurs.delete(ecouteur);
  };
}
