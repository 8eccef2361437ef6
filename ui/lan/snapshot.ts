// Snapshot publié au serveur Wi-Fi : identité, paramètres, comptes (empreintes comprises, le
// serveur vérifie les connexions), invitations, tables des modules sans la formation, tombstones.
import { MODULES } from '../core/catalogue';
import { IDENTITE } from '../core/identite';
import type { ValeursFiche } from '../core/types';
import { lireTable, lireValeur } from '../store/tables';
import { lireTombstones, type Tombstone } from '../store/tombstones';
import { lireComptes, type Compte } from '../access/compte';
import { CLE_INVITATIONS, echeanceMs, type Invitation } from '../access/equipe/invitations';
import { fusionnerStructure, type Structure } from '../core/structure';

export interface Snapshot {
  app_nom: string;
  app_version: string;
  identifiant_paquet: string;
  structure: Structure;
  comptes: Compte[];
  invitations: Invitation[];
  tables: Record<string, ValeursFiche[]>;
  tombstones: Tombstone[];
}

/** Valeurs en mémoire quand le magasin n'en a pas encore. */
export interface ReplisSnapshot {
  structure: Structure;
  invitations: readonly Invitation[];
}

export async function construireSnapshot(replis: ReplisSnapshot): Promise<Snapshot> {
  const structureStockee = await lireValeur('parametres', 'structure');
  const invitationsStockees = await lireValeur('meta', CLE_INVITATIONS);
  const invitations = Array.isArray(invitationsStockees)
    ? (invitationsStockees as Invitation[])
    : [...replis.invitations];
  const tables: Record<string, ValeursFiche[]> = {};
  for (const module of MODULES)
    tables[module.table] = (await lireTable(module.table)).filter((f) => f.est_formation !== true);
  return {
    app_nom: IDENTITE.nom,
    app_version: IDENTITE.version,
    identifiant_paquet: IDENTITE.identifiantPaquet,
    structure:
      structureStockee === undefined ? replis.structure : fusionnerStructure(structureStockee),
    comptes: await lireComptes(),
    invitations: invitations.map((i) =>
      typeof i.expire_le_ms === 'number' ? i : { ...i, expire_le_ms: echeanceMs(i) },
    ),
    tables,
    tombstones: await lireTombstones(),
  };
}
