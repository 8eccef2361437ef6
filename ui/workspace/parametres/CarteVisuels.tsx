// Carte des visuels A4 : logo, signature et cachet importés, interrupteurs d'apposition,
// aperçus, et « Retour au manuscrit ».
import type { JSX } from 'preact';
import { Icone } from '../../composants/Icone';
import { ACCEPT_IMAGES } from './lecture-image';
import type { Structure } from '../../core/structure';

export type GenreVisuel = 'logo' | 'signature' | 'cachet';

interface DefinitionVisuel {
  genre: GenreVisuel;
  bouton: string;
  caseACocher: string;
  image: 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
  interrupteur: 'afficherLogo' | 'apposerSignature' | 'apposerCachet';
  apercu: string;
  largeurMax: number;
  icone: string;
}

export const VISUELS: readonly DefinitionVisuel[] = [
  {
    genre: 'logo',
    bouton: 'Importer mon logo',
    caseACocher: ' Afficher mon logo sur les PDF',
    image: 'logoDataUrl',
    interrupteur: 'afficherLogo',
    apercu: 'Aperçu logo',
    largeurMax: 80,
    icone: 'image',
  },
  {
    genre: 'signature',
    bouton: 'Importer ma signature',
    caseACocher: ' Apposer ma signature',
    image: 'signatureDataUrl',
    interrupteur: 'apposerSignature',
    apercu: 'Aperçu signature',
    largeurMax: 80,
    icone: 'signature',
  },
  {
    genre: 'cachet',
    bouton: 'Importer mon cachet',
    caseACocher: ' Apposer mon cachet',
    image: 'cachetDataUrl',
    interrupteur: 'apposerCachet',
    apercu: 'Aperçu cachet',
    largeurMax: 44,
    icone: 'cachet',
  },
];

export interface ProprietesCarteVisuels {
  structure: Structure;
  surImporter: (genre: GenreVisuel, fichier: File) => void;
  surInterrupteur: (structure: Structure) => void;
  surRetourManuscrit: () => void;
}

export function CarteVisuels({
  structure,
  surImporter,
  surInterrupteur,
  surRetourManuscrit,
}: ProprietesCarteVisuels): JSX.Element {
  return (
    <section id="parametres-visuels" class="tx-carte">
      <h2 class="tx-carte__titre">
        <Icone nom="image" />
        Logo, signature et cachet client sur vos documents A4
      </h2>
      <div class="tx-visuels">
        {VISUELS.map((v) => (
          <div class="tx-visuel" key={v.genre}>
            <label class="tx-bouton tx-visuel__import">
              <Icone nom={v.icone} taille={18} />
              {v.bouton}
              <input
                type="file"
                accept={ACCEPT_IMAGES}
                class="tx-visuel__fichier"
                onChange={(e) => {
                  const champ = e.currentTarget;
                  const fichier = champ.files?.[0];
                  // Vidé à chaque choix : le même fichier peut être choisi de nouveau.
                  champ.value = '';
                  if (fichier) surImporter(v.genre, fichier);
                }}
              />
            </label>
            <label class="tx-case">
              <input
                type="checkbox"
                checked={structure[v.interrupteur]}
                onChange={(e) =>
                  surInterrupteur({ ...structure, [v.interrupteur]: e.currentTarget.checked })
                }
              />
              {v.caseACocher}
            </label>
            {structure[v.image] && (
              <img
                class="tx-visuel__apercu"
                src={structure[v.image]}
                alt={v.apercu}
                style={{ height: '34px', maxWidth: `${v.largeurMax}px` }}
              />
            )}
          </div>
        ))}
      </div>
      <div class="tx-rangee tx-parametres__actions">
        <button type="button" class="tx-bouton" onClick={surRetourManuscrit}>
          <Icone nom="signature" taille={18} />
          Retour au manuscrit
        </button>
      </div>
    </section>
  );
}
