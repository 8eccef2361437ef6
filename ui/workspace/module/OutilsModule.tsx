// Barre d'outils de la liste : import CSV (avec droit d'écriture) et export CSV de la liste affichée.
import type { JSX } from 'preact';
import { useRef } from 'preact/hooks';

export interface ProprietesOutilsModule {
  peutEcrire: boolean;
  listeVide: boolean;
  surImporter: (fichier: File) => void;
  surExporter: () => void;
}

export function OutilsModule({
  peutEcrire,
  listeVide,
  surImporter,
  surExporter,
}: ProprietesOutilsModule): JSX.Element {
  const entreeFichier = useRef<HTMLInputElement>(null);
  return (
    <>
      {peutEcrire && (
        <>
          <button
            type="button"
            class="tx-bouton tx-bouton--petit"
            onClick={() => entreeFichier.current?.click()}
          >
            Importer CSV
          </button>
          <input
            ref={entreeFichier}
            type="file"
            accept=".csv,text/csv"
            class="tx-module__fichier"
            aria-label="Fichier CSV à importer"
            onChange={(e) => {
              const fichier = e.currentTarget.files?.[0];
              // Remis à zéro : le même fichier peut être choisi de nouveau.
              e.currentTarget.value = '';
              if (fichier) surImporter(fichier);
            }}
          />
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
