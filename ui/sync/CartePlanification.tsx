// Carte des paramètres : sauvegardes planifiées dans un dossier choisi (clé USB, second disque),
// fréquence et nombre gardé. Activer demande la phrase secrète, gardée en mémoire pour la session.
// Sans hôte (navigateur), la carte dit pourquoi ce n'est pas possible.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { TonMessage } from '../composants/BarreInformation';
import { Icone } from '../composants/Icone';
import { choisirDossier, estDansHote, MESSAGE_SANS_HOTE_PLANIFICATION } from '../core/hote';
import { texteErreur } from '../core/resultat';
import { DialoguePhrasePlanifiee } from './DialoguePhrasePlanifiee';
import {
  ecouterPlanification,
  phrasePlanifiee,
  retenirPhrasePlanifiee,
  signalerPlanification,
} from './phrase-planifiee';
import {
  BORNES_GARDER,
  ecrireReglagePlanification,
  type FrequenceSauvegarde,
  LIBELLES_FREQUENCE,
  lireReglagePlanification,
  type ReglagePlanification,
} from './planification';
import './sync.css';

export interface ProprietesCartePlanification {
  surMessage: (texte: string, ton: TonMessage) => void;
}

export function CartePlanification(p: ProprietesCartePlanification): JSX.Element {
  const [reglage, setReglage] = useState(lireReglagePlanification);
  const [phrase, setPhrase] = useState(phrasePlanifiee);
  const [demande, setDemande] = useState(false);
  useEffect(() => ecouterPlanification(() => setPhrase(phrasePlanifiee())), []);

  const changer = (changement: Partial<ReglagePlanification>) => {
    const nouveau = { ...reglage, ...changement };
    setReglage(nouveau);
    ecrireReglagePlanification(nouveau);
    signalerPlanification();
  };

  const choisir = async () => {
    try {
      const dossier = await choisirDossier('Dossier des sauvegardes planifiées');
      if (dossier) changer({ dossier });
    } catch (erreur) {
      p.surMessage(`Choix du dossier impossible : ${texteErreur(erreur)}`, 'erreur');
    }
  };

  const contenu = !estDansHote() ? (
    <p class="tx-muet">{MESSAGE_SANS_HOTE_PLANIFICATION}</p>
  ) : (
    <>
      <div class="tx-grille-champs">
        <div class="tx-champ">
          <span class="tx-libelle">Dossier des sauvegardes</span>
          <span class="tx-sauvegarde__infos">{reglage.dossier || 'Aucun dossier choisi'}</span>
          <button type="button" class="tx-bouton" onClick={() => void choisir()}>
            <Icone nom="sauvegarde" taille={18} />
            Choisir le dossier…
          </button>
        </div>
        <label class="tx-champ">
          <span class="tx-libelle">Fréquence</span>
          <select
            class="tx-saisie"
            value={reglage.frequence}
            onChange={(e) => changer({ frequence: e.currentTarget.value as FrequenceSauvegarde })}
          >
            {Object.entries(LIBELLES_FREQUENCE).map(([valeur, libelle]) => (
              <option key={valeur} value={valeur}>
                {libelle}
              </option>
            ))}
          </select>
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Sauvegardes gardées</span>
          <input
            class="tx-saisie"
            type="number"
            min={BORNES_GARDER.min}
            max={BORNES_GARDER.max}
            value={reglage.garder}
            onChange={(e) => {
              const n = Math.trunc(Number(e.currentTarget.value));
              if (n >= BORNES_GARDER.min && n <= BORNES_GARDER.max) changer({ garder: n });
            }}
          />
        </label>
      </div>
      <label class="tx-case">
        <input
          type="checkbox"
          checked={reglage.active}
          disabled={!reglage.dossier}
          onChange={(e) => {
            if (e.currentTarget.checked) setDemande(true);
            else {
              changer({ active: false });
              retenirPhrasePlanifiee(null);
            }
          }}
        />{' '}
        Activer les sauvegardes planifiées
      </label>
      {reglage.active && (
        <p class="tx-sauvegarde__infos">
          {phrase
            ? 'Actives : la phrase secrète est en mémoire pour cette session.'
            : 'En pause : la phrase secrète n’a pas été saisie pour cette session.'}
          {!phrase && (
            <button type="button" class="tx-bouton" onClick={() => setDemande(true)}>
              Saisir la phrase secrète
            </button>
          )}
        </p>
      )}
      {demande && (
        <DialoguePhrasePlanifiee
          dossier={reglage.dossier}
          libelleAnnuler="Annuler"
          surAnnuler={() => setDemande(false)}
          surValider={(saisie) => {
            setDemande(false);
            retenirPhrasePlanifiee(saisie);
            changer({ active: true });
            p.surMessage(
              `Sauvegardes planifiées activées (${LIBELLES_FREQUENCE[reglage.frequence]}) dans : ${reglage.dossier}`,
              'succes',
            );
          }}
        />
      )}
    </>
  );
  return (
    <section id="parametres-planification" class="tx-carte">
      <h2 class="tx-carte__titre">
        <Icone nom="sauvegarde" />
        Sauvegardes planifiées
      </h2>
      {contenu}
    </section>
  );
}
