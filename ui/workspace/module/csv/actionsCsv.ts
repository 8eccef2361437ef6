// Export et import CSV du module : le fichier exporté part par l'enregistrement de fichiers de
// l'hôte ; les lignes importées deviennent des fiches par les écritures du magasin (ou, sur un
// collaborateur, par le chemin d'écriture du formulaire).
import { enregistrerFichier, octetsEnBase64 } from '../../../core/hote';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import {
  nomFichierCsv,
  nomFichierModeleCsv,
  texteCsv,
  texteModeleCsv,
  TYPE_MIME_CSV,
} from './csvExport';
import {
  analyserCsv,
  decoderCsv,
  MESSAGE_CSV_ILLISIBLE,
  texteColonnesInconnues,
  texteLignesIgnorees,
} from './csvImport';
import type { FicheCreee } from '../../../store/annulation-import';
import type { Progression } from '../../../store/ecriture-tranches';
import { enregistrerLot, type ContexteEcriture } from '../ecriture';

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

/** Modèle CSV du module : en-tête et une ligne d'exemple, enregistré comme un export. */
export async function exporterModeleCsv(
  module: DefinitionModule,
): Promise<{ ok: boolean; message: string }> {
  const resultat = await enregistrerFichier(
    nomFichierModeleCsv(module),
    TYPE_MIME_CSV,
    octetsEnBase64(texteModeleCsv(module)),
  );
  if (!resultat.ok) return resultat;
  return {
    ok: true,
    message: `Modèle CSV enregistré (une ligne d'exemple : dates JJ/MM/AAAA, montants en unités entières, listes avec l'une des valeurs proposées). ${resultat.message}`,
  };
}

/** Fichier lu et contrôlé, prêt à écrire : lignes retenues et compte rendu des autres. */
export type LectureImport =
  | { ok: true; valeurs: ValeursFiche[]; rapport: string }
  | { ok: false; message: string };

/** Lit et contrôle tout le fichier sans rien écrire. */
export async function lireImportCsv(
  module: DefinitionModule,
  fichier: Blob,
): Promise<LectureImport> {
  try {
    const { texte, windows1252 } = decoderCsv(new Uint8Array(await fichier.arrayBuffer()));
    const analyse = analyserCsv(texte, module);
    if (!analyse.ok) return analyse;
    const rapport = [
      windows1252 ? 'Fichier lu en Windows-1252 (il n’était pas en UTF-8).' : '',
      texteColonnesInconnues(analyse.inconnues),
      texteLignesIgnorees(analyse.ignorees),
    ]
      .filter((t) => t !== '')
      .join(' ');
    if (analyse.valeurs.length === 0)
      return {
        ok: false,
        message: `Aucune ligne du fichier CSV n'a été importée. ${rapport}`.trim(),
      };
    return { ok: true, valeurs: analyse.valeurs, rapport };
  } catch {
    return { ok: false, message: MESSAGE_CSV_ILLISIBLE };
  }
}

export interface BilanImport {
  ok: boolean;
  message: string;
  /** Des fiches ont pu être écrites : la liste doit être relue. */
  ecrites: number;
  /** Fiches créées (magasin local seulement) : ce qu'« Annuler cet import » retirera. */
  creees: FicheCreee[];
}

/** Écrit les lignes retenues, toutes ou aucune dans le magasin local. */
export async function ecrireImportCsv(
  ctx: ContexteEcriture,
  valeurs: readonly ValeursFiche[],
  rapport: string,
  suivi: Progression = () => {},
): Promise<BilanImport> {
  if (valeurs.length === 0)
    return { ok: true, message: `0 ligne importée. ${rapport}`.trim(), ecrites: 0, creees: [] };
  try {
    const resultat = await enregistrerLot(ctx, valeurs, suivi);
    if (!resultat.ok) return { ok: false, message: resultat.message, ecrites: 0, creees: [] };
    return {
      ok: true,
      message: `${resultat.ecrites} ligne(s) importée(s) depuis le fichier CSV. ${rapport}`.trim(),
      ecrites: resultat.ecrites,
      creees: resultat.creees,
    };
  } catch {
    return { ok: false, message: MESSAGE_CSV_ILLISIBLE, ecrites: 0, creees: [] };
  }
}

/** Lit, contrôle puis écrit tout le fichier, sans question sur les codes déjà présents. */
export async function importerCsv(
  ctx: ContexteEcriture,
  fichier: Blob,
  suivi: Progression = () => {},
): Promise<BilanImport> {
  const lecture = await lireImportCsv(ctx.module, fichier);
  if (!lecture.ok) return { ok: false, message: lecture.message, ecrites: 0, creees: [] };
  return ecrireImportCsv(ctx, lecture.valeurs, lecture.rapport, suivi);
}
