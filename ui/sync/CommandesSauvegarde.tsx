// Bouton d'export et choix de fichier de restauration des sauvegardes chiffrées (écran des
// paramètres), avec leur fenêtre de phrase secrète. Une restauration reconnaît d'abord le fichier,
// puis, déchiffrée, montre ce qu'elle contient et prend une copie de sécurité avant de remplacer.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import type { TonMessage } from '../composants/BarreInformation';
import { Icone } from '../composants/Icone';
import { texteErreur } from '../core/resultat';
import type { Structure } from '../core/structure';
import { phraseTropCourte } from './chiffrement';
import {
  type DerniereSauvegarde,
  lireDerniereSauvegarde,
  texteTaille,
} from './derniere-sauvegarde';
import {
  type AvancementTravail,
  DialogueSauvegarde,
  type ModeSauvegarde,
} from './DialogueSauvegarde';
import {
  appliquerRestauration,
  baseVide,
  exporterSauvegarde,
  MESSAGE_ANNULEE,
  MESSAGES_NATURE,
  nomCopieSecurite,
  preparerRestauration,
  type RestaurationPreparee,
  reconnaitreFichier,
} from './sauvegarde';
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
  octets: Uint8Array;
  phrase: string;
  erreur: string;
  avancement: AvancementTravail | null;
  preparee?: RestaurationPreparee;
  copieSecurite?: boolean;
}

export function CommandesSauvegarde(p: ProprietesCommandesSauvegarde): JSX.Element {
  const [dialogue, setDialogue] = useState<EtatDialogue | null>(null);
  const [derniere, setDerniere] = useState<DerniereSauvegarde | null>(null);
  const relireDerniere = () => {
    lireDerniereSauvegarde().then(setDerniere, () => undefined);
  };
  useEffect(relireDerniere, []);
  const controleur = useRef<AbortController | null>(null);
  const auteur = p.identifiant || 'proprietaire';
  const ouvrir = (mode: ModeSauvegarde, octets: Uint8Array = new Uint8Array()) =>
    setDialogue({ mode, octets, phrase: '', erreur: '', avancement: null });
  const changer = (changement: Partial<EtatDialogue>) =>
    setDialogue((d) => (d ? { ...d, ...changement } : d));
  const nouveauSignal = () => {
    controleur.current = new AbortController();
    return controleur.current.signal;
  };

  const exporter = async (phrase: string) => {
    changer({
      avancement: { texte: 'Dérivation de la clé et chiffrement en cours…', annulable: true },
    });
    try {
      const r = await exporterSauvegarde(phrase, p.structure, { auteur, signal: nouveauSignal() });
      setDialogue(null);
      if (r.ok) {
        p.surMessage(`Sauvegarde chiffrée AES-256-GCM créée. ${r.message}`, 'succes');
        relireDerniere();
      } else p.surMessage(r.message, 'erreur');
    } catch (erreur) {
      if (controleur.current?.signal.aborted) return;
      changer({ avancement: null, erreur: texteErreur(erreur) || 'Échec de la sauvegarde.' });
    }
  };

  // Déchiffre et contrôle le fichier choisi ; null quand c'est refusé (erreur affichée) ou annulé.
  const preparer = async (octets: Uint8Array, phrase: string) => {
    changer({
      avancement: { texte: 'Dérivation de la clé et déchiffrement en cours…', annulable: true },
    });
    const r = await preparerRestauration(octets, phrase, nouveauSignal());
    if (r.ok) return r;
    if (r.message !== MESSAGE_ANNULEE) changer({ avancement: null, erreur: r.message });
    return null;
  };

  const dechiffrer = async (octets: Uint8Array, phrase: string) => {
    const r = await preparer(octets, phrase);
    if (r) changer({ avancement: null, preparee: r, copieSecurite: !(await baseVide()) });
  };

  const verifier = async (octets: Uint8Array, phrase: string) => {
    const r = await preparer(octets, phrase);
    if (!r) return;
    setDialogue(null);
    const fiches = r.resume.modules.reduce((n, m) => n + m.fiches, 0);
    const date = new Date(r.resume.exporteLe).toLocaleString('fr-FR');
    p.surMessage(
      `Sauvegarde intacte et lisible : ${date}, organisation « ${r.resume.organisation || 'non indiquée'} », ${r.resume.modules.length} module(s), ${fiches} fiche(s). Rien n'a été restauré.`,
      r.remis.length > 0 ? 'alerte' : 'succes',
    );
  };

  const remplacer = async (etat: EtatDialogue, preparee: RestaurationPreparee) => {
    let copie = '';
    if (etat.copieSecurite) {
      changer({
        avancement: { texte: 'Copie de sécurité des données actuelles…', annulable: true },
      });
      try {
        const r = await exporterSauvegarde(etat.phrase, p.structure, {
          auteur,
          nomFichier: nomCopieSecurite(new Date()),
          signal: nouveauSignal(),
        });
        if (!r.ok) throw new Error(r.message);
        copie = ` Copie de sécurité : ${r.chemin}.`;
      } catch (erreur) {
        if (controleur.current?.signal.aborted) return;
        changer({
          avancement: null,
          erreur: `Copie de sécurité impossible, rien n'a été remplacé : ${texteErreur(erreur)}`,
        });
        return;
      }
    }
    const r = await appliquerRestauration(preparee, auteur, (faites, total) =>
      changer({ avancement: { texte: 'Restauration en cours :', faites, total } }),
    );
    if (!r.ok) {
      changer({ avancement: null, erreur: r.message });
      return;
    }
    setDialogue(null);
    p.surRestauree(r.structure);
    p.surMessage(
      `${r.message}${copie}`,
      r.message.includes('remis par défaut') ? 'alerte' : 'succes',
    );
  };

  const valider = () => {
    if (!dialogue) return;
    if (dialogue.preparee) {
      void remplacer(dialogue, dialogue.preparee);
      return;
    }
    if (phraseTropCourte(dialogue.phrase)) {
      changer({ erreur: 'La phrase secrète doit contenir au moins 6 caractères.' });
      return;
    }
    if (dialogue.mode === 'export') void exporter(dialogue.phrase);
    else if (dialogue.mode === 'verification') void verifier(dialogue.octets, dialogue.phrase);
    else void dechiffrer(dialogue.octets, dialogue.phrase);
  };

  const choisir = async (fichier: File, mode: ModeSauvegarde) => {
    let octets: Uint8Array;
    try {
      octets = new Uint8Array(await fichier.arrayBuffer());
    } catch (erreur) {
      p.surMessage(`Lecture du fichier impossible : ${texteErreur(erreur)}`, 'erreur');
      return;
    }
    const nature = reconnaitreFichier(octets);
    if (nature === 'sauvegarde') ouvrir(mode, octets);
    else p.surMessage(MESSAGES_NATURE[nature], 'erreur');
  };

  return (
    <>
      <button type="button" class="tx-bouton" onClick={() => ouvrir('export')}>
        <Icone nom="sauvegarde" taille={18} />
        Exporter sauvegarde AES-256-GCM
      </button>
      {(['restauration', 'verification'] as const).map((mode) => (
        <label key={mode} class="tx-bouton tx-fichier-bouton">
          <Icone nom={mode === 'restauration' ? 'restaurer' : 'bouclier'} taille={18} />
          {mode === 'restauration' ? 'Restaurer sauvegarde' : 'Vérifier une sauvegarde'}
          <input
            type="file"
            accept="application/json,.json"
            class="tx-fichier-bouton__champ"
            onChange={(e) => {
              const champ = e.currentTarget;
              const fichier = champ.files?.[0];
              // Vidé à chaque choix : le même fichier peut être choisi de nouveau.
              champ.value = '';
              if (fichier) void choisir(fichier, mode);
            }}
          />
        </label>
      ))}
      <p class="tx-sauvegarde__infos">
        {derniere
          ? `Dernière sauvegarde : ${new Date(derniere.horodatage).toLocaleString('fr-FR')} · ${derniere.chemin}${derniere.octets !== undefined ? ` · ${texteTaille(derniere.octets)}` : ''}`
          : 'Aucune sauvegarde enregistrée à ce jour.'}
      </p>
      {dialogue && (
        <DialogueSauvegarde
          mode={dialogue.mode}
          phrase={dialogue.phrase}
          erreur={dialogue.erreur}
          avancement={dialogue.avancement}
          resume={dialogue.preparee?.resume}
          copieSecurite={dialogue.copieSecurite}
          surPhrase={(phrase) => changer({ phrase, erreur: '' })}
          surValider={valider}
          surAnnuler={() => {
            // Arrête la dérivation en cours (son worker) ; rien n'a encore été écrit.
            controleur.current?.abort();
            setDialogue(null);
          }}
        />
      )}
    </>
  );
}
