// Export et import CSV du module : le fichier exporté part par l'enregistrement de fichiers de
// l'hôte ; chaque ligne importée devient une fiche par le chemin d'écriture du formulaire.
import { enregistrerFichier, octetsEnBase64 } from '../../../core/hote';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { nomFichierCsv, texteCsv, TYPE_MIME_CSV } from './csvExport';
import {
  correspondanceColonnes,
  decouperLigneCsv,
  lignesCsv,
  MESSAGE_CSV_ILLISIBLE,
  MESSAGE_CSV_VIDE,
  separateurCsv,
  valeursLigneCsv,
} from './csvImport';
import { enregistrerValeurs, type ContexteEcriture } from '../ecriture';

export async function exporterCsv(
  module: DefinitionModule,
  liste: readonly ValeursFiche[],
): Promise<{ ok: boolean; message: string }> {
  const resultat = await enregistrerFichier(
    nomFichierCsv(module),
    TYPE_MIME_CSV,
    octetsEnBase64(texteCsv(module, liste)),
  );
  if (!resultat.ok) return resultat;
  return { ok: true, message: `${liste.length} ligne(s) CSV exportée(s). ${resultat.message}` };
}

export interface BilanImport {
  ok: boolean;
  message: string;
  /** Des fiches ont pu être écrites : la liste doit être relue. */
  ecrites: number;
}

/** Lignes enregistrées une à une, dans l'ordre du fichier ; une ligne refusée est passée. */
export async function importerCsv(ctx: ContexteEcriture, fichier: Blob): Promise<BilanImport> {
  let ecrites = 0;
  try {
    const lignes = lignesCsv(await fichier.text());
    if (lignes.length < 2) return { ok: false, message: MESSAGE_CSV_VIDE, ecrites };
    const entete = lignes[0]!;
    const separateur = separateurCsv(entete);
    const correspondance = correspondanceColonnes(decouperLigneCsv(entete, separateur), ctx.module);
    for (const ligne of lignes.slice(1)) {
      const valeurs = valeursLigneCsv(
        ctx.module,
        decouperLigneCsv(ligne, separateur),
        correspondance,
      );
      const resultat = await enregistrerValeurs(ctx, valeurs);
      if (resultat.ok) ecrites += 1;
    }
    return { ok: true, message: `${ecrites} ligne(s) importée(s) depuis le fichier CSV.`, ecrites };
  } catch {
    return { ok: false, message: MESSAGE_CSV_ILLISIBLE, ecrites };
  }
}
