// Changements du magasin depuis leur dernière prise par la publication Wi-Fi : les clés écrites,
// par table, notées dès que l'écriture est demandée. Une lecture commencée ensuite passe derrière
// la transaction qui écrit (IndexedDB ordonne les transactions qui se recouvrent) : elle voit
// l'écriture validée, ou l'état d'avant si elle échoue, et une clé publiée pour rien ne fausse
// rien. Ce qu'on ne sait pas décrire par des clés (vidage, intervalle) marque la table entière.
import type { DBCore, DBCoreMutateRequest, DBCoreTable, Middleware } from 'dexie';

export interface ChangementsMagasin {
  /** Clés écrites, par table. */
  cles: Map<string, Set<string>>;
  /** Tables changées sans qu'on sache lesquelles de leurs clés. */
  entieres: Set<string>;
}

function aucunChangement(): ChangementsMagasin {
  return { cles: new Map(), entieres: new Set() };
}

let changements = aucunChangement();

/** Les changements notés depuis la prise précédente ; les suivants repartent de zéro. */
export function prendreChangements(): ChangementsMagasin {
  const pris = changements;
  changements = aucunChangement();
  return pris;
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

function clesEcrites(table: DBCoreTable, req: DBCoreMutateRequest): readonly unknown[] | undefined {
  switch (req.type) {
    case 'add':
    case 'put': {
      if (req.type === 'put' && (req.criteria || req.changeSpec)) return undefined;
      const cles = req.keys ?? (req.type === 'put' ? req.updates?.keys : undefined);
      if (cles) return cles;
      const extraire = table.schema.primaryKey.extractKey;
      return extraire ? req.values.map(extraire) : undefined;
    }
    case 'delete':
      return req.criteria ? undefined : req.keys;
    case 'deleteRange':
      return undefined;
  }
}

function noter(table: string, cles: readonly unknown[] | undefined): void {
  if (!cles) {
    changements.entieres.add(table);
    return;
  }
  let ensemble = changements.cles.get(table);
  if (!ensemble) {
    ensemble = new Set();
    changements.cles.set(table, ensemble);
  }
  for (const cle of cles) ensemble.add(String(cle));
}

export const intergicielChangements: Middleware<DBCore> = {
  stack: 'dbcore',
  name: 'changements-magasin',
  create: (bas) => ({
    ...bas,
    table: (nom) => {
      const table = bas.table(nom);
      if (TABLES_HORS_SNAPSHOT.has(nom)) return table;
      return {
        ...table,
        mutate: async (requete) => {
          noter(nom, clesEcrites(table, requete));
          const reponse = await table.mutate(requete);
          signalerChangement();
          return reponse;
        },
      };
    },
  }),
};
