// Documents d'un écran de module (aperçu, PDF, impression, mise en page) et partage d'une fiche
// par WhatsApp, dont l'issue s'affiche dans la barre d'information de l'écran.
import { envoyerMessageWhatsApp } from '../../../core/hote';
import type { Structure } from '../../../core/structure';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import type { MessageInformation, TonMessage } from '../../../composants/BarreInformation';
import { useDocumentsModule } from '../../../documents/useDocumentsModule';
import { resumeWhatsApp } from './resumeWhatsApp';

export interface OptionsDocumentsEcran {
  module: DefinitionModule;
  structure: Structure;
  devise: string;
  liste: readonly ValeursFiche[];
  info: {
    message: MessageInformation | null;
    afficher: (texte: string, ton?: TonMessage) => void;
  };
}

export function useDocumentsEcran({
  module,
  structure,
  devise,
  liste,
  info,
}: OptionsDocumentsEcran) {
  const partagerWhatsApp = (fiche: ValeursFiche) => {
    void envoyerMessageWhatsApp(resumeWhatsApp(module, fiche, structure.nomOrganisme, devise)).then(
      () => info.afficher('WhatsApp ouvert avec le récapitulatif de la fiche.', 'succes'),
    );
  };
  const docs = useDocumentsModule({
    module,
    structure,
    devise,
    liste,
    message: info.message?.texte ?? '',
    afficher: info.afficher,
    partagerFiche: partagerWhatsApp,
  });
  return { ...docs, partagerWhatsApp };
}
