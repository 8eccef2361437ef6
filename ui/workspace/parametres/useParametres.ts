// Paramètres de l'organisation tenus par la racine : enregistrement de la structure (avec le
// préfixe WhatsApp qui en découle), message de l'écran, mémoire des orientations de documents
// et structure reprise d'une sauvegarde restaurée.
import { useState } from 'preact/hooks';
import type { MessageInformation, TonMessage } from '../../composants/BarreInformation';
import { fusionnerStructure, prefixeWhatsappStructure, type Structure } from '../../core/structure';
import {
  type GenreDocument,
  lireMemoireOrientation,
  type MemoireOrientation,
  memoriserOrientation,
  type Orientation,
  retablirOrientationsRecommandees,
} from '../../documents/orientation';
import { MESSAGE_PARAMETRES_DEFAUT } from './EcranParametres';
import { enregistrerStructure } from './enregistrer-structure';

export interface ChangementsParametres {
  structure?: Structure;
  prefixeWhatsapp?: string;
}

export interface OptionsParametres {
  /** Auteur des entrées du journal. */
  auteur: () => string;
  modifier: (c: ChangementsParametres) => void;
  /** Après chaque enregistrement : un cycle du partage Wi-Fi. */
  apresEnregistrement: () => void;
  recompter: () => void;
}

export interface ParametresOrganisation {
  message: MessageInformation | null;
  orientations: MemoireOrientation;
  afficher: (texte: string, ton?: TonMessage) => void;
  fermerMessage: () => void;
  enregistrer: (structure: Structure, message?: string) => Promise<void>;
  /** Arrivée sur l'écran : la mémoire des orientations relue (un autre onglet a pu la changer). */
  relireOrientations: () => void;
  orienter: (genre: GenreDocument, orientation: Orientation) => void;
  retablirOrientations: () => void;
  sauvegardeRestauree: (structure: Record<string, unknown> | undefined) => void;
}

export function useParametres(o: OptionsParametres): ParametresOrganisation {
  const [message, setMessage] = useState<MessageInformation | null>(null);
  const [orientations, setOrientations] = useState<MemoireOrientation>(lireMemoireOrientation);

  const afficher = (texte: string, ton: TonMessage = 'succes') => setMessage({ texte, ton });

  const enregistrer = async (structure: Structure, texte = MESSAGE_PARAMETRES_DEFAUT) => {
    o.modifier({ structure });
    const resultat = await enregistrerStructure(structure, o.auteur());
    if (resultat.ok) {
      o.modifier({ prefixeWhatsapp: prefixeWhatsappStructure(structure) });
      afficher(texte);
    } else afficher(resultat.message, 'erreur');
    o.apresEnregistrement();
  };

  const sauvegardeRestauree = (structure: Record<string, unknown> | undefined) => {
    if (structure) {
      const restauree = fusionnerStructure(structure);
      o.modifier({ structure: restauree, prefixeWhatsapp: prefixeWhatsappStructure(restauree) });
    }
    o.recompter();
  };

  return {
    message,
    orientations,
    afficher,
    fermerMessage: () => setMessage(null),
    enregistrer,
    relireOrientations: () => setOrientations(lireMemoireOrientation()),
    orienter: (genre, orientation) => setOrientations(memoriserOrientation(genre, orientation)),
    retablirOrientations: () => setOrientations(retablirOrientationsRecommandees()),
    sauvegardeRestauree,
  };
}
