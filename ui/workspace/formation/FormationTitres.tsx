// Écran de formation muni de ses titres : « Certificat officiel » d'un module réussi et
// « Ouvrir le diplôme officiel TOLVEX » quand les cinq modules le sont.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { dateDuJour } from '../../core/dates';
import { IDENTITE } from '../../core/identite';
import type { DefinitionModule } from '../../core/types';
import type { TonMessage } from '../../composants/BarreInformation';
import { EcranFormation, type ProprietesEcranFormation } from './EcranFormation';
import type { ProgressionLue } from './progression';
import type { DialogueTitre as ComposantDialogue } from '../../documents/DialogueTitre';
import { type DonneesTitre, referenceDiplome } from '../../documents/titres';

type Afficher = (texte: string, ton?: TonMessage) => void;

/** Certificat d'un module : note, dates et référence gardées, ou leurs valeurs de repli. */
export function titreCertificat(
  apprenant: string,
  module: DefinitionModule,
  p: ProgressionLue,
  aujourdhui: string = dateDuJour(),
): DonneesTitre {
  return {
    typeTitre: 'certificat',
    apprenant,
    moduleNom: module.nom,
    note: p.note ?? 16,
    dateReussite: p.date_reussite ?? aujourdhui,
    dateDelivrance: p.date_delivrance ?? aujourdhui,
    reference: p.reference ?? `CERT-${IDENTITE.prefixeHwid}-${module.id.toUpperCase()}`,
  };
}

export function FormationTitres(
  props: Omit<ProprietesEcranFormation, 'surCertificat' | 'surDiplome'>,
): JSX.Element {
  const [ouvert, setOuvert] = useState<{ titre: DonneesTitre; afficher: Afficher } | null>(null);
  // La boîte des titres est chargée à sa première ouverture.
  const [DialogueTitre, setDialogue] = useState<typeof ComposantDialogue | null>(null);
  useEffect(() => {
    if (ouvert && !DialogueTitre)
      void import('../../documents/DialogueTitre').then(
        (m) => setDialogue(() => m.DialogueTitre),
        () => setOuvert(null),
      );
  }, [ouvert, DialogueTitre]);
  return (
    <>
      <EcranFormation
        {...props}
        surCertificat={(module, progression, afficher) =>
          setOuvert({ titre: titreCertificat(props.apprenant, module, progression), afficher })
        }
        surDiplome={(afficher) => {
          const aujourdhui = dateDuJour();
          setOuvert({
            titre: {
              typeTitre: 'diplome',
              apprenant: props.apprenant,
              dateReussite: aujourdhui,
              dateDelivrance: aujourdhui,
              reference: referenceDiplome(),
            },
            afficher,
          });
        }}
      />
      {ouvert && DialogueTitre && (
        <DialogueTitre
          titre={ouvert.titre}
          afficher={ouvert.afficher}
          surFermer={() => setOuvert(null)}
        />
      )}
    </>
  );
}
