// Compteur de révision du magasin : il avance à chaque écriture d'une table autre que le journal,
// ce qui permet à la publication Wi-Fi de sauter un snapshot inchangé. Une écriture annulée le
// fait aussi avancer : au pire une publication de trop, jamais une de manquée.
import type { DBCore, Middleware } from 'dexie';

let revision = 0;

export function revisionMagasin(): number {
  return revision;
}

// Écrans qui suivent le magasin (écritures de l'équipe appliquées par le cycle Wi-Fi) : prévenus
// une fois par rafale d'écritures, pas à chaque demande.
const ecouteurs = new Set<() => void>();
let prevenir: ReturnType<typeof setTimeout> | null = null;
const RAFALE_MS = 150;

/** Appelle `ecouteur` après chaque rafale d'écritures ; rend la fonction qui l'arrête. */
export function ecouterRevision(ecouteur: () => void): () => void {
  ecouteurs.add(ecouteur);
  return () => {
    ecouteurs.delete(ecouteur);
  };
}

function signalerChangement(): void {
  if (prevenir !== null || ecouteurs.size === 0) return;
  prevenir = setTimeout(() => {
    prevenir = null;
    for (const e of [...ecouteurs]) e();
  }, RAFALE_MS);
}

// Le journal et les résultats de formation n'entrent pas dans le snapshot publié.
const TABLES_HORS_SNAPSHOT = new Set(['journal', 'formation']);

export const intergicielRevision: Middleware<DBCore> = {
  stack: 'dbcore',
  name: 'revision-magasin',
  create: (bas) => ({
    ...bas,
    table: (nom) => {
      const table = bas.table(nom);
      if (TABLES_HORS_SNAPSHOT.has(nom)) return table;
      return {
        ...table,
        mutate: async (requete) => {
          revision += 1;
          const reponse = await table.mutate(requete);
          signalerChangement();
          return reponse;
        },
      };
    },
  }),
};
