// Index des dossiers d'un écran : tables du magasin local (principal, formation) ou tables reçues
// du principal (collaborateur). Chaque table locale garde le même tableau tant que sa copie mémoire
// ne change pas : l'index n'est refait qu'à un changement de table, jamais à un rendu.
import { useEffect, useState } from 'preact/hooks';
import {
  type IndexDossiers,
  indexDossiersMemorise,
  MODULE_DEMANDES,
  MODULES_LIES,
  type TablesDossiers,
} from '../../core/dossiers';
import type { ValeursFiche } from '../../core/types';
import { marqueTable } from '../../store/cache-tables';
import { lireTable } from '../../store/tables';

const TABLES = [MODULE_DEMANDES, ...MODULES_LIES].map((m) => m.table);
const lues = new Map<string, { marque: number; fiches: readonly ValeursFiche[] }>();

function tableConnue(table: string): readonly ValeursFiche[] | undefined {
  const connue = lues.get(table);
  return connue && connue.marque === marqueTable(table) ? connue.fiches : undefined;
}

async function lireTableSuivie(table: string): Promise<readonly ValeursFiche[]> {
  const connue = tableConnue(table);
  if (connue) return connue;
  const fiches = await lireTable(table);
  const marque = marqueTable(table);
  if (marque !== undefined) lues.set(table, { marque, fiches });
  return fiches;
}

export interface SourceDossiers {
  collaborateur: boolean;
  modeFormation: boolean;
  tablesPrincipal: TablesDossiers | null;
}

function cleSource(s: SourceDossiers): string {
  if (s.modeFormation) return 'formation';
  return s.collaborateur ? 'collaborateur' : 'principal';
}

/** Le collaborateur lit les tables reçues ; en formation, comme le principal, son magasin local. */
const tablesRecues = (s: SourceDossiers) =>
  s.collaborateur && !s.modeFormation ? (s.tablesPrincipal ?? {}) : null;

/** Index disponible sans attendre (tables inchangées depuis la dernière lecture), sinon null. */
export function indexConnu(s: SourceDossiers): IndexDossiers | null {
  const recues = tablesRecues(s);
  if (recues) return indexDossiersMemorise(cleSource(s), recues, false);
  const tables: Record<string, readonly ValeursFiche[]> = {};
  for (const t of TABLES) {
    const connue = tableConnue(t);
    if (!connue) return null;
    tables[t] = connue;
  }
  return indexDossiersMemorise(cleSource(s), tables, s.modeFormation);
}

export async function lireIndex(s: SourceDossiers): Promise<IndexDossiers> {
  const recues = tablesRecues(s);
  if (recues) return indexDossiersMemorise(cleSource(s), recues, false);
  const tables: Record<string, readonly ValeursFiche[]> = {};
  for (const t of TABLES) {
    try {
      tables[t] = await lireTableSuivie(t);
    } catch {
      // Une table illisible compte pour vide : le reste du suivi reste utile.
      tables[t] = [];
    }
  }
  return indexDossiersMemorise(cleSource(s), tables, s.modeFormation);
}

/** Index courant ; `version` (compteurs de la racine) fait relire après une écriture. */
export function useIndexDossiers(s: SourceDossiers, version: unknown): IndexDossiers | null {
  const [index, setIndex] = useState<IndexDossiers | null>(() => indexConnu(s));
  // biome-ignore lint/correctness/useExhaustiveDependencies: la source est refaite à chaque rendu ; ses trois parties et la version des tables décident d'une relecture.
  useEffect(() => {
    let actif = true;
    void lireIndex(s).then((lu) => {
      if (actif) setIndex(lu);
    });
    return () => {
      actif = false;
    };
  }, [s.collaborateur, s.modeFormation, s.tablesPrincipal, version]);
  return index;
}
