// Outils CSV d'un écran de module : export de la liste affichée, modèle vide et import (avec sa
// question sur les doublons). Chaque outil referme d'abord le tiroir du téléphone.
import type { JSX } from 'preact';
import type { TonMessage } from '../../../composants/BarreInformation';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import type { ContexteEcriture } from '../ecriture';
import { OutilsModule } from '../OutilsModule';
import { exporterCsv, exporterModeleCsv } from './actionsCsv';
import { useImportCsv } from './useImportCsv';

export interface OptionsCsvModule {
  ctx: ContexteEcriture;
  module: DefinitionModule;
  /** Toutes les fiches du module, pour reconnaître les codes déjà présents. */
  fiches: readonly ValeursFiche[];
  /** La liste affichée (recherche, filtre et tri appliqués) : ce que l'export écrit. */
  liste: readonly ValeursFiche[];
  peutEcrire: boolean;
  afficher: (texte: string, ton: TonMessage) => void;
  apresEcriture: () => Promise<void>;
  fermerTiroir: () => void;
}

export interface CsvModule {
  outils: JSX.Element;
  /** Avancement et question de l'import en cours. */
  rendu: JSX.Element | null;
  fermerQuestion: () => boolean;
}

export function useCsvModule(o: OptionsCsvModule): CsvModule {
  const { module, liste, afficher } = o;
  const importCsv = useImportCsv({
    ctx: o.ctx,
    existantes: o.fiches,
    afficher,
    apresEcriture: o.apresEcriture,
  });

  const exporter = async () => {
    o.fermerTiroir();
    const resultat = await exporterCsv(module, liste);
    afficher(resultat.message, resultat.ok ? 'succes' : 'erreur');
  };

  const importer = (fichier: File) => {
    o.fermerTiroir();
    if (!o.peutEcrire) afficher('Rôle Lecteur : import CSV refusé.', 'erreur');
    else void importCsv.importer(fichier);
  };

  return {
    outils: (
      <OutilsModule
        peutEcrire={o.peutEcrire}
        listeVide={liste.length === 0}
        importCsv={importCsv.avancement}
        surImporter={importer}
        surExporter={() => void exporter()}
        surModele={() =>
          void exporterModeleCsv(module).then((r) =>
            afficher(r.message, r.ok ? 'succes' : 'erreur'),
          )
        }
      />
    ),
    rendu: importCsv.rendu,
    fermerQuestion: importCsv.fermerQuestion,
  };
}
