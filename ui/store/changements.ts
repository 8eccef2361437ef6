// Compteur de révision du magasin : il avance à chaque écriture d'une table autre que le journal,
// ce qui permet à la publication Wi-Fi de sauter un snapshot inchangé. Une écriture annulée le
// fait aussi avancer : au pire une publication de trop, jamais une de manquée.
import type { DBCore, Middleware } from 'dexie';

let revision = 0;

export function revisionMagasin(): number {
  return revision;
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
        mutate: (requete) => {
          revision += 1;
          return table.mutate(requete);
        },
      };
    },
  }),
};
