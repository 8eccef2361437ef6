// Configuration du propriétaire au premier démarrage : deux étapes dans un seul formulaire,
// brouillon mémorisé (sans le PIN), création protégée contre un second appui.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { IDENTITE } from '../core/identite';
import { Icone } from '../composants/Icone';
import { SelecteurPays } from '../composants/SelecteurPays';
import {
  ecrireBrouillon,
  effacerBrouillon,
  lireBrouillon,
  type BrouillonConfiguration,
} from './brouillon-configuration';
import { erreurConfiguration } from './creation-proprietaire';
import { ChampPin } from './ChampPin';

/** Champs de la seconde étape, deux par ligne. */
const CHAMPS_STRUCTURE = [
  ['nomOrganisme', 'Nom de votre structure'],
  ['villeSignature', 'Ville de signature'],
  ['signataireNom', 'Nom complet du signataire'],
  ['signataireFonction', 'Fonction du signataire'],
] as const;

export interface ProprietesConfiguration {
  /** Crée le compte ; rend un message d'échec, ou null une fois le tableau de bord ouvert. */
  surCreer: (
    identifiant: string,
    pin: string,
    saisie: BrouillonConfiguration,
  ) => Promise<string | null>;
}

export function EcranConfigurationProprietaire({ surCreer }: ProprietesConfiguration): JSX.Element {
  const [brouillon, setBrouillon] = useState<BrouillonConfiguration>(lireBrouillon);
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [creation, setCreation] = useState(false);
  const enCours = useRef(false);
  const premiereEcriture = useRef(true);

  useEffect(() => {
    // Le brouillon lu à l'ouverture n'est pas réécrit tel quel.
    if (premiereEcriture.current) {
      premiereEcriture.current = false;
      return;
    }
    ecrireBrouillon(brouillon);
  }, [brouillon]);

  const changer = (cle: keyof BrouillonConfiguration) => (e: Event) =>
    setBrouillon((b) => ({ ...b, [cle]: (e.currentTarget as HTMLInputElement).value }));

  const soumettre = async (e: Event) => {
    e.preventDefault();
    if (enCours.current) return;
    const defaut = erreurConfiguration(brouillon.identifiant, pin);
    if (defaut) {
      setErreur(defaut);
      return;
    }
    enCours.current = true;
    setCreation(true);
    setErreur('');
    const echec = await surCreer(brouillon.identifiant, pin, brouillon);
    if (echec === null) {
      effacerBrouillon();
      return;
    }
    enCours.current = false;
    setCreation(false);
    setErreur(echec);
  };

  return (
    <main class="tx-acces">
      <form class="tx-carte tx-acces__carte tx-acces__carte--large" onSubmit={soumettre} noValidate>
        <div class="tx-acces__tete">
          <h1 class="tx-acces__titre">{IDENTITE.nom}</h1>
          <p class="tx-acces__sous-titre">Initialisation de l'appareil maître</p>
          <div class="tx-etapes" aria-hidden="true">
            <span class="tx-etapes__pas tx-etapes__pas--fait" />
            <span
              class={
                brouillon.etape === 2 ? 'tx-etapes__pas tx-etapes__pas--fait' : 'tx-etapes__pas'
              }
            />
          </div>
        </div>

        {brouillon.etape === 1 ? (
          <div class="tx-pile">
            <label class="tx-champ">
              <span class="tx-libelle">Identifiant du Propriétaire *</span>
              <input
                class="tx-saisie"
                type="text"
                autoComplete="username"
                value={brouillon.identifiant}
                onInput={changer('identifiant')}
              />
            </label>
            <ChampPin
              libelle="Code PIN personnel (6 chiffres) *"
              valeur={pin}
              surChange={setPin}
              nouveau
            />
            <SelecteurPays
              libelle="Pays et devise (CFA / RDC hors ligne) *"
              valeur={brouillon.paysCode}
              surChoix={(paysCode) => setBrouillon((b) => ({ ...b, paysCode }))}
            />
          </div>
        ) : (
          <div class="tx-grille-champs">
            {CHAMPS_STRUCTURE.map(([cle, libelle]) => (
              <label class="tx-champ" key={cle}>
                <span class="tx-libelle">{libelle}</span>
                <input
                  class="tx-saisie"
                  type="text"
                  value={brouillon[cle]}
                  onInput={changer(cle)}
                />
              </label>
            ))}
          </div>
        )}

        <div class="tx-acces__actions">
          {brouillon.etape === 1 ? (
            <button
              type="button"
              class="tx-bouton"
              onClick={() => setBrouillon((b) => ({ ...b, etape: 2 }))}
            >
              Configurer ma structure
              <Icone nom="chevron-droite" taille={18} />
            </button>
          ) : (
            <button
              type="button"
              class="tx-bouton"
              onClick={() => setBrouillon((b) => ({ ...b, etape: 1 }))}
            >
              <Icone nom="chevron-gauche" taille={18} />
              Précédent
            </button>
          )}
          <button
            type="submit"
            class="tx-bouton tx-bouton--primaire"
            disabled={creation}
            aria-busy={creation}
          >
            {creation ? <span class="tx-attente" /> : <Icone nom="bouclier" taille={18} />}
            Créer le compte et démarrer
          </button>
        </div>
        {erreur && (
          <p class="tx-acces__erreur" role="alert">
            {erreur}
          </p>
        )}
      </form>
    </main>
  );
}
