// « Dossier complet PDF » depuis l'écran du dossier : le visualiseur des documents (Aperçu,
// Enregistrer PDF, Imprimer, orientation), chargé à sa première ouverture.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { dateDuJour } from '../../core/dates';
import type { Structure } from '../../core/structure';
import { exporterPdf, imprimer, type ResultatDocument } from '../../documents/actions';
import { type ContenuDossier, donneesDossier, nomFichierDossier } from '../../documents/dossier';
import type { Orientation } from '../../documents/orientation';
import type { Visionneuse as ComposantVisionneuse } from '../../documents/Visionneuse';
import type { TonMessage } from '../../composants/BarreInformation';

export interface ParametresDossierPdf {
  contenu: ContenuDossier | null;
  structure: Structure;
  devise: string;
  message: string;
  afficher: (texte: string, ton?: TonMessage) => void;
  partager: () => void;
}

export function useDossierPdf(p: ParametresDossierPdf) {
  const [orientation, setOrientation] = useState<Orientation | null>(null);
  const [Visionneuse, setVisionneuse] = useState<typeof ComposantVisionneuse | null>(null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: le visualiseur se charge une fois ; l'avis d'échec est celui du moment.
  useEffect(() => {
    if (orientation && !Visionneuse)
      void import('../../documents/Visionneuse').then(
        (m) => setVisionneuse(() => m.Visionneuse),
        () => {
          setOrientation(null);
          p.afficher('Visualiseur indisponible.', 'erreur');
        },
      );
  }, [orientation, Visionneuse]);

  const donnees = (o: Orientation) =>
    p.contenu &&
    donneesDossier(p.contenu, o, {
      structure: p.structure,
      devise: p.devise,
      dateDocument: dateDuJour(),
    });
  const annoncer = (r: ResultatDocument) => p.afficher(r.message, r.ok ? 'succes' : 'erreur');
  const d = orientation ? donnees(orientation) : null;
  const fermer = () => setOrientation(null);

  const visionneuse: JSX.Element | null =
    d && Visionneuse ? (
      <Visionneuse
        donnees={d}
        message={p.message}
        surOrientation={setOrientation}
        surImprimer={async () => annoncer(await imprimer(d))}
        surEnregistrer={async () =>
          annoncer(await exporterPdf(d, nomFichierDossier(d.reference ?? '', d.orientation)))
        }
        surExterne={async () =>
          annoncer(
            await exporterPdf(d, nomFichierDossier(d.reference ?? '', d.orientation), {
              ouvrirApres: true,
            }),
          )
        }
        surPartager={async () => {
          p.partager();
          return null;
        }}
        surFermer={fermer}
      />
    ) : null;

  return {
    ouvrir: () => setOrientation('portrait'),
    /** Le retour ferme d'abord le visualiseur. */
    fermer: () => {
      if (!orientation) return false;
      fermer();
      return true;
    },
    visionneuse,
  };
}
