// Bouton d'export et choix de fichier de restauration des sauvegardes chiffrées (écran des
// paramètres), avec leur fenêtre de phrase secrète.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { texteErreur } from '../core/resultat';
import type { TonMessage } from '../composants/BarreInformation';
import { Icone } from '../composants/Icone';
import type { Structure } from '../core/structure';
import { phraseTropCourte } from './chiffrement';
import {
  type AvancementTravail,
  DialogueSauvegarde,
  type ModeSauvegarde,
} from './DialogueSauvegarde';
import { exporterSauvegarde, restaurerFichierSauvegarde } from './sauvegarde';
import './sync.css';

export interface ProprietesCommandesSauvegarde {
  structure: Structure;
  identifiant: string;
  surMessage: (texte: string, ton: TonMessage) => void;
  /** Restauration faite : paramètres restaurés (s'il y en avait) ; la racine recompte les modules. */
  surRestauree: (structure: Record<string, unknown> | undefined) => void;
}

interface EtatDialogue {
  mode: ModeSauvegarde;
  texteFichier: string;
  phrase: string;
  erreur: string;
  avancement: AvancementTravail | null;
}

export function CommandesSauvegarde(p: ProprietesCommandesSauvegarde): JSX.Element {
  const [dialogue, setDialogue] = useState<EtatDialogue | null>(null);
  const ouvrir = (mode: ModeSauvegarde, texteFichier = '') =>
    setDialogue({ mode, texteFichier, phrase: '', erreur: '', avancement: null });
  const changer = (changement: Partial<EtatDialogue>) =>
    setDialogue((d) => (d ? { ...d, ...changement } : d));

  const exporter = async (phrase: string) => {
    changer({ avancement: { texte: 'Dérivation de la clé et chiffrement en cours…' } });
    try {
      const r = await exporterSauvegarde(phrase, p.structure);
      setDialogue(null);
      if (r.ok) p.surMessage(`Sauvegarde chiffrée AES-256-GCM créée. ${r.message}`, 'succes');
      else p.surMessage(r.message, 'erreur');
    } catch (erreur) {
      changer({ avancement: null, erreur: texteErreur(erreur) || 'Échec de la sauvegarde.' });
    }
  };

  const restaurer = async (texte: string, phrase: string) => {
    changer({ avancement: { texte: 'Dérivation de la clé et déchiffrement en cours…' } });
    const r = await restaurerFichierSauvegarde(texte, phrase, p.identifiant, (faites, total) =>
      changer({ avancement: { texte: 'Restauration en cours :', faites, total } }),
    );
    if (!r.ok) {
      changer({ avancement: null, erreur: r.message });
      return;
    }
    setDialogue(null);
    p.surRestauree(r.structure);
    p.surMessage(r.message, 'succes');
  };

  const valider = () => {
    if (!dialogue) return;
    if (phraseTropCourte(dialogue.phrase)) {
      changer({ erreur: 'La phrase secrète doit contenir au moins 6 caractères.' });
      return;
    }
    if (dialogue.mode === 'export') void exporter(dialogue.phrase);
    else void restaurer(dialogue.texteFichier, dialogue.phrase);
  };

  return (
    <>
      <button type="button" class="tx-bouton" onClick={() => ouvrir('export')}>
        <Icone nom="sauvegarde" taille={18} />
        Exporter sauvegarde AES-256-GCM
      </button>
      <label class="tx-bouton tx-fichier-bouton">
        <Icone nom="restaurer" taille={18} />
        Restaurer sauvegarde
        <input
          type="file"
          accept="application/json,.json"
          class="tx-fichier-bouton__champ"
          onChange={(e) => {
            const champ = e.currentTarget;
            const fichier = champ.files?.[0];
            // Vidé à chaque choix : le même fichier peut être choisi de nouveau.
            champ.value = '';
            if (fichier)
              void fichier.text().then(
                (texte) => ouvrir('restauration', texte),
                (erreur: unknown) =>
                  p.surMessage(`Lecture du fichier impossible : ${texteErreur(erreur)}`, 'erreur'),
              );
          }}
        />
      </label>
      {dialogue && (
        <DialogueSauvegarde
          mode={dialogue.mode}
          phrase={dialogue.phrase}
          erreur={dialogue.erreur}
          avancement={dialogue.avancement}
          surPhrase={(phrase) => changer({ phrase, erreur: '' })}
          surValider={valider}
          surAnnuler={() => setDialogue(null)}
        />
      )}
    </>
  );
}
