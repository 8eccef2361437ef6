// Journal d'audit tenu par la racine : relu à chaque arrivée sur son écran, vérification de
// toute la chaîne sur demande. Son état survit aux allers et retours entre écrans.
import { useCallback, useState } from 'preact/hooks';
import { texteErreur } from '../../core/resultat';
import type { MessageInformation } from '../../composants/BarreInformation';
import { type EntreeJournal, lireJournal } from '../../store/journal';
import { messageVerification, verifierJournal } from '../../store/verification-journal';
import { texteAnomalie } from './vueJournal';

export interface JournalAudit {
  entrees: readonly EntreeJournal[];
  verification: MessageInformation | null;
  verificationEnCours: boolean;
  /** Relecture de tout le journal (arrivée sur l'écran). */
  charger: () => Promise<void>;
  verifier: () => Promise<void>;
}

export function useJournal(): JournalAudit {
  const [entrees, setEntrees] = useState<readonly EntreeJournal[]>([]);
  const [verification, setVerification] = useState<MessageInformation | null>(null);
  const [verificationEnCours, setVerificationEnCours] = useState(false);

  // Stable : le suivi du magasin s'y abonne une fois.
  const charger = useCallback(async () => {
    try {
      setEntrees(await lireJournal());
    } catch (erreur) {
      setEntrees([]);
      setVerification({
        texte: `Lecture du journal impossible : ${texteErreur(erreur)}`,
        ton: 'erreur',
      });
    }
  }, []);

  const verifier = async () => {
    setVerificationEnCours(true);
    const resultat = messageVerification(await verifierJournal(), texteAnomalie);
    setVerificationEnCours(false);
    setVerification(resultat);
  };

  return { entrees, verification, verificationEnCours, charger, verifier };
}
