// Écritures restées dans la file hors ligne quand la session prend fin (compte révoqué, appareil
// déconnecté) : rien ne les enverra plus, elles partent dans un paquet de synchronisation que le
// Propriétaire importe sur l'appareil maître.
import { enregistrerFichier, octetsEnBase64 } from '../core/hote';
import { horodatageIso } from '../core/horodatage';
import type { Resultat } from '../core/resultat';
import type { ValeursFiche } from '../core/types';
import { nomFichierPaquet } from '../sync/paquet-sync';
import type { MutationEnFile } from './file-hors-ligne';

/** Paquet des écritures de la file : la dernière version de chaque fiche, les suppressions. */
export function paquetDeLaFile(file: readonly MutationEnFile[], instant: Date) {
  const tables: Record<string, ValeursFiche[]> = {};
  const tombstones: { table: string; id: string; deleted_at: string; deleted_by: string }[] = [];
  for (const m of file) {
    const lignes = tables[m.table] ?? [];
    if (m.type === 'upsert' && m.record) {
      const id = m.record.id;
      tables[m.table] = [...lignes.filter((f) => f.id !== id), m.record];
    } else if (m.type === 'delete' && m.id) {
      tables[m.table] = lignes.filter((f) => f.id !== m.id);
      tombstones.push({
        table: m.table,
        id: m.id,
        deleted_at: m.cree_le,
        deleted_by: m.identifiant,
      });
    }
  }
  return {
    version_format: 1,
    appareil_emetteur: `collab-${file[0]?.identifiant ?? 'inconnu'}`,
    genere_le: horodatageIso(instant),
    tables,
    tombstones,
  };
}

export async function enregistrerPaquetDeLaFile(
  file: readonly MutationEnFile[],
): Promise<Resultat<{ message: string }>> {
  const instant = new Date();
  const r = await enregistrerFichier(
    nomFichierPaquet(instant.getTime()),
    'application/json',
    octetsEnBase64(JSON.stringify(paquetDeLaFile(file, instant), null, 2)),
    false,
  );
  if (!r.ok) return r;
  return {
    ok: true,
    message: `Paquet enregistré : remettez-le au Propriétaire, qui l'importera sur l'appareil maître. ${r.message}`,
  };
}
