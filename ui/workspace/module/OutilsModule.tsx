// Barre d'outils de la liste : import CSV et son modèle (avec droit d'écriture), export CSV de la
// liste affichée.
import type { JSX } from 'preact';
import { useRef } from 'preact/hooks';

/** Import CSV en cours : lignes écrites sur le total (0 sur 0 pendant la lecture du fichier). */
export interface AvancementImport {
  faites: number;
  total: number;
}

/** Texte du bouton pendant l'import : lecture, puis pourcentage des lignes écrites. */
export function texteAvancementImport({ faites, total }: AvancementImport): string {
  if (total === 0) return 'Lecture du fichier CSV…';
  return `Import CSV… ${Math.floor((faites * 100) / total)} %`;
}

export interface ProprietesOutilsModule {
  peutEcrire: boolean;
  listeVide: boolean;
  /** Import en cours : le bouton reste désactivé et montre l'avancement. */
  importCsv: AvancementImport | null;
  surImporter: (fichier: File) => void;
  surExporter: () => void;
  /** Enregistre le modèle à remplir (en-tête et une ligne d'exemple). */
  surModele: () => void;
}

export function OutilsModule({
  peutEcrire,
  listeVide,
  importCsv,
  surImporter,
  surExporter,
  surModele,
}: ProprietesOutilsModule): JSX.Element {
  const entreeFichier = useRef<HTMLInputElement>(null);
  return (
    <>
      {peutEcrire && (
        <>
          <button
            type="button"
            class="tx-bouton tx-bouton--petit"
            disabled={importCsv !== null}
            aria-busy={importCsv !== null}
            onClick={() => entreeFichier.current?.click()}
          >
            {importCsv ? texteAvancementImport(importCsv) : 'Importer CSV'}
          </button>
          <input
            ref={entreeFichier}
            type="file"
            accept=".csv,text/csv"
            class="tx-module__fichier"
            aria-label="Fichier CSV à importer"
            disabled={importCsv !== null}
            onChange={(e) => {
              const fichier = e.currentTarget.files?.[0];
              // Remis à zéro : le même fichier peut être choisi de nouveau.
              e.currentTarget.value = '';
              if (fichier) surImporter(fichier);
            }}
          />
          <button type="button" class="tx-bouton tx-bouton--petit" onClick={surModele}>
            Modèle CSV
          </button>
        </>
      )}
      <button
        type="button"
        class="tx-bouton tx-bouton--petit"
        disabled={listeVide}
        onClick={surExporter}
      >
        CSV
      </button>
    </>
  );
}
