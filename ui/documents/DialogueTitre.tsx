// Boîte « Titre officiel TOLVEX » : aperçu du certificat ou du diplôme et son PDF officiel,
// enregistré par l'hôte (ou téléchargé hors de l'hôte), jamais ouvert.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { FABRICANT } from '../core/plateforme/fabricant';
import { enregistrerFichier, octetsEnBase64 } from '../core/hote';
import { texteErreur } from '../core/resultat';
import type { TonMessage } from '../composants/BarreInformation';
import { Dialogue } from '../composants/Dialogue';
import { TYPE_PDF } from './actions';
import { AlerteAbsents } from './AlerteAbsents';
import { chargerTitre, preparerEcritures } from './ecrivain';
import { imageEnPng } from './rasterisation';
import {
  type DonneesTitre,
  declarationEcran,
  enTeteDialogue,
  lieuTitre,
  ligneTitre,
  nomFichierTitre,
} from './titres';
import './documents.css';

export interface ProprietesDialogueTitre {
  titre: DonneesTitre;
  surFermer: () => void;
  afficher: (texte: string, ton?: TonMessage) => void;
}

function preparerTitre(t: DonneesTitre) {
  return Promise.all([chargerTitre(), preparerEcritures(`${t.apprenant}\n${t.moduleNom ?? ''}`)]);
}

/** Caractères du titre qu'aucune police du PDF ne dessine (titre rendu sans ses images). */
export async function absentsTitre(t: DonneesTitre): Promise<string[]> {
  const [module] = await preparerTitre(t);
  return module.rendreTitre(t, {}).absents;
}

/** Produit et enregistre le PDF du titre ; rend le résultat de l'enregistrement. */
export async function enregistrerTitre(t: DonneesTitre): Promise<{ ok: boolean; message: string }> {
  try {
    const [[module], logo, signature, cachet] = await Promise.all([
      preparerTitre(t),
      imageEnPng(FABRICANT.logo),
      imageEnPng(FABRICANT.signature),
      imageEnPng(FABRICANT.cachet),
    ]);
    const base64 = octetsEnBase64(module.rendreTitre(t, { logo, signature, cachet }).octets);
    const r = await enregistrerFichier(nomFichierTitre(t), TYPE_PDF, base64, false);
    return { ok: r.ok, message: r.message || 'Titre PDF généré.' };
  } catch (erreur) {
    return { ok: false, message: `Erreur export PDF : ${texteErreur(erreur)}` };
  }
}

export function DialogueTitre({
  titre: t,
  surFermer,
  afficher,
}: ProprietesDialogueTitre): JSX.Element {
  const [enCours, setEnCours] = useState(false);
  // Annoncés avant l'enregistrement, comme dans le visualiseur.
  const [absents, setAbsents] = useState<string[]>([]);
  useEffect(() => {
    let actif = true;
    absentsTitre(t).then(
      (a) => {
        if (actif) setAbsents(a);
      },
      // Écrivain indisponible : l'enregistrement dira l'erreur.
      () => undefined,
    );
    return () => {
      actif = false;
    };
  }, [t]);
  return (
    <Dialogue
      titre={enTeteDialogue(t)}
      nomAccessible="Titre officiel TOLVEX"
      surFermer={surFermer}
      large
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={surFermer}>
            Fermer
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            disabled={enCours}
            onClick={async () => {
              setEnCours(true);
              const r = await enregistrerTitre(t);
              setEnCours(false);
              afficher(r.message, r.ok ? 'succes' : 'erreur');
              if (r.ok) surFermer();
            }}
          >
            Télécharger en PDF officiel
          </button>
        </>
      }
    >
      <div class="tx-titre__apercu">
        <div class="tx-titre__bande" />
        <div class="tx-titre__entete">
          <div>
            <div class="tx-titre__marque">{FABRICANT.marque}</div>
            <div class="tx-titre__slogan">{FABRICANT.slogan}</div>
            <div class="tx-titre__support">{FABRICANT.telephoneSupport}</div>
          </div>
          <img class="tx-titre__logo" src={FABRICANT.logo} alt="Logo officiel TOLVEX" />
          <div class="tx-titre__refs">
            <div>
              <strong>Réf. :</strong> {t.reference}
            </div>
            <div>Réussite : {t.dateReussite}</div>
            <div>Délivré le : {t.dateDelivrance}</div>
          </div>
        </div>
        <p class="tx-titre__ligne">{ligneTitre(t)}</p>
        <p class="tx-titre__nom">{t.apprenant}</p>
        <p class="tx-titre__declaration">{declarationEcran(t)}</p>
        <div class="tx-titre__signature">
          <div class="tx-titre__lieu">{lieuTitre(t)}</div>
          <div class="tx-titre__pour">POUR {FABRICANT.marque}</div>
          <div class="tx-titre__qualite">{FABRICANT.signataireTitre}</div>
          <div class="tx-titre__sceaux">
            <img src={FABRICANT.signature} alt={`Signature ${FABRICANT.marque}`} />
            <img src={FABRICANT.cachet} alt={`Cachet ${FABRICANT.marque}`} />
          </div>
          <div class="tx-titre__filet" />
          <div class="tx-titre__signataire">{FABRICANT.signataireNom}</div>
        </div>
      </div>
      <AlerteAbsents absents={absents} />
    </Dialogue>
  );
}
