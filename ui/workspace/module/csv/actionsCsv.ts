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

export interface BilanImport {
  ok: boolean;
  message: string;
  /** Des fiches ont pu être écrites : la liste doit être relue. */
  ecrites: number;
}

/** Lit et contrôle tout le fichier, rend compte des lignes écartées, puis écrit les autres. */
export async function importerCsv(
  ctx: ContexteEcriture,
  fichier: Blob,
  suivi: Progression = () => {},
): Promise<BilanImport> {
  let ecrites = 0;
  try {
    const { texte, windows1252 } = decoderCsv(new Uint8Array(await fichier.arrayBuffer()));
    const analyse = analyserCsv(texte, ctx.module);
    if (!analyse.ok) return { ok: false, message: analyse.message, ecrites };
    const { valeurs, ignorees, inconnues } = analyse;
    const rapport = [
      windows1252 ? 'Fichier lu en Windows-1252 (il n’était pas en UTF-8).' : '',
      texteColonnesInconnues(inconnues),
      texteLignesIgnorees(ignorees),
    ]
      .filter((t) => t !== '')
      .join(' ');
    if (valeurs.length === 0) {
      return {
        ok: false,
        message: `Aucune ligne du fichier CSV n'a été importée. ${rapport}`.trim(),
        ecrites,
      };
    }
    const resultat = await enregistrerLot(ctx, valeurs, suivi);
    if (!resultat.ok) return { ok: false, message: resultat.message, ecrites };
    ecrites = resultat.ecrites;
    return {
      ok: true,
      message: `${ecrites} ligne(s) importée(s) depuis le fichier CSV. ${rapport}`.trim(),
      ecrites,
    };
  } catch {
    return { ok: false, message: MESSAGE_CSV_ILLISIBLE, ecrites };
  }
}
