// Écran de jonction et de connexion du collaborateur : onglet du code d'invitation (15 min) et
// onglet de connexion directe, personnalisation obligatoire au premier accès.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { ChampPin, chiffresPin } from '../access/ChampPin';
import { hacherSecret, preparerHachage } from '../access/hachage';
import { IDENTITE } from '../core/identite';
import { Icone } from '../composants/Icone';
import { EcrituresNonEnvoyees } from './EcrituresNonEnvoyees';
import { LogoFabricant } from '../composants/LogoFabricant';
import { API_COLLABORATEUR, libelleAppareil } from './api-collaborateur';
import {
  JONCTION_VIDE,
  rejoindre,
  seConnecter,
  type EtatJonction,
  type SaisieConnexion,
  type SuccesConnexion,
} from './connexion-collaborateur';
import './rejoindre.css';

export interface ProprietesEcranRejoindre {
  structureNom: string;
  invite: string;
  message: string;
  surConnecte: (succes: SuccesConnexion) => void;
}

const SAISIE_VIDE: SaisieConnexion = {
  identifiant: '',
  motDePasse: '',
  pin: '',
  nouveauMdp: '',
  confirmationMdp: '',
  nouveauPin: '',
  confirmationPin: '',
};

export function EcranRejoindre(p: ProprietesEcranRejoindre): JSX.Element {
  const [onglet, setOnglet] = useState<'invitation' | 'connexion'>('invitation');
  const [code, setCode] = useState(() => p.invite.replace(/\D/g, '').slice(0, 6));
  const [jonction, setJonction] = useState<EtatJonction>(JONCTION_VIDE);
  const [saisie, setSaisie] = useState<SaisieConnexion>(SAISIE_VIDE);
  const [erreur, setErreur] = useState(p.message);
  const [info, setInfo] = useState('');
  const [occupe, setOccupe] = useState(false);
  const enCours = useRef(false);
  // Les empreintes du PIN et des mots de passe se préparent pendant la saisie.
  useEffect(preparerHachage, []);

  const changer = (cle: keyof SaisieConnexion, valeur: string) =>
    setSaisie((s) => ({ ...s, [cle]: valeur }));

  const occuper = async (travail: () => Promise<void>) => {
    if (enCours.current) return;
    enCours.current = true;
    setOccupe(true);
    try {
      await travail();
    } finally {
      enCours.current = false;
      setOccupe(false);
    }
  };

  const validerCode = (e: Event) => {
    e.preventDefault();
    void occuper(async () => {
      const r = await rejoindre(code, API_COLLABORATEUR, libelleAppareil());
      if (!r.ok) {
        setErreur(r.message);
        return;
      }
      setErreur('');
      setJonction(r.jonction);
      setSaisie({ ...SAISIE_VIDE, identifiant: r.jonction.identifiant });
      setInfo(r.info);
      setOnglet('connexion');
    });
  };

  const connecter = (e: Event) => {
    e.preventDefault();
    void occuper(async () => {
      const r = await seConnecter(
        saisie,
        jonction,
        API_COLLABORATEUR,
        hacherSecret,
        libelleAppareil(),
      );
      setJonction(r.jonction);
      if (!r.ok) {
        setErreur(r.message);
        return;
      }
      setErreur('');
      p.surConnecte(r.succes);
    });
  };

  const premier = jonction.premierAcces;
  const titre = onglet === 'invitation' ? "Rejoindre l'équipe" : 'Connexion collaborateur';
  return (
    <main class="tx-acces">
      <div class="tx-carte tx-acces__carte tx-rejoindre">
        <div class="tx-acces__tete">
          <div class="tx-acces__logos">
            <img src="./favicon.svg" alt={`Logo ZOV ${IDENTITE.nom}`} width={44} height={44} />
            <LogoFabricant hauteur={26} />
          </div>
          <h1 class="tx-acces__titre">{titre}</h1>
          <p class="tx-acces__sous-titre">
            {IDENTITE.nom} · {p.structureNom || 'Réseau Wi-Fi local de l’équipe'}
          </p>
        </div>
        <div class="tx-rejoindre__onglets" role="tablist">
          <button
            type="button"
            role="tab"
            aria-selected={onglet === 'invitation'}
            class={`tx-bouton${onglet === 'invitation' ? ' tx-bouton--primaire' : ''}`}
            onClick={() => setOnglet('invitation')}
          >
            Code d'invitation (15 min)
          </button>
          <button
            type="button"
            role="tab"
            aria-selected={onglet === 'connexion'}
            class={`tx-bouton${onglet === 'connexion' ? ' tx-bouton--primaire' : ''}`}
            onClick={() => {
              setJonction(JONCTION_VIDE);
              setInfo('');
              setOnglet('connexion');
            }}
          >
            Connexion directe
          </button>
        </div>
        <p class="tx-rejoindre__info">
          <Icone nom="info" taille={18} />
          <span>
            {info ||
              'Connectez-vous au Wi-Fi de l’équipe : vos données restent sur l’appareil maître du Propriétaire.'}
          </span>
        </p>
        <p class="tx-acces__erreur" role="alert" hidden={erreur === ''}>
          {erreur}
        </p>
        <EcrituresNonEnvoyees />

        {onglet === 'invitation' ? (
          <form class="tx-pile" onSubmit={validerCode} noValidate>
            <p class="tx-carte__texte">
              Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le
              Propriétaire de l'appareil maître.
            </p>
            <label class="tx-champ">
              <span class="tx-libelle">Code d'invitation à 6 chiffres *</span>
              <input
                class="tx-saisie tx-saisie--pin"
                type="text"
                inputMode="numeric"
                placeholder="000000"
                value={code}
                onInput={(e) => {
                  const v = chiffresPin((e.currentTarget as HTMLInputElement).value);
                  (e.currentTarget as HTMLInputElement).value = v;
                  setCode(v);
                }}
              />
            </label>
            <button
              type="submit"
              class="tx-bouton tx-bouton--primaire tx-bouton--large"
              disabled={occupe}
            >
              {occupe ? 'Vérification en cours...' : "Valider le code d'invitation"}
            </button>
          </form>
        ) : (
          <form class="tx-pile" onSubmit={connecter} noValidate>
            {jonction.nom && (
              <p class="tx-carte__texte">
                Collaborateur : <strong>{jonction.nom}</strong>
              </p>
            )}
            <label class="tx-champ">
              <span class="tx-libelle">Identifiant collaborateur *</span>
              <input
                class="tx-saisie"
                type="text"
                autoComplete="username"
                autoCapitalize="none"
                readOnly={jonction.code !== ''}
                value={saisie.identifiant}
                onInput={(e) => {
                  changer('identifiant', (e.currentTarget as HTMLInputElement).value);
                  // Un autre identifiant : le sel appris ne vaut plus.
                  setJonction((j) => (j.code ? j : { ...JONCTION_VIDE }));
                }}
              />
            </label>
            {jonction.aMotDePasse && (
              <label class="tx-champ">
                <span class="tx-libelle">
                  {premier
                    ? 'Mot de passe initial (remis par le Propriétaire) *'
                    : 'Mot de passe personnel *'}
                </span>
                <input
                  class="tx-saisie"
                  type="password"
                  autoComplete="current-password"
                  value={saisie.motDePasse}
                  onInput={(e) =>
                    changer('motDePasse', (e.currentTarget as HTMLInputElement).value)
                  }
                />
              </label>
            )}
            <ChampPin
              libelle={
                premier ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'
              }
              placeholder="••••••"
              valeur={saisie.pin}
              surChange={(v) => changer('pin', v)}
            />
            {premier && (
              <fieldset class="tx-rejoindre__premier">
                <legend>Premier accès — Personnalisation obligatoire</legend>
                <label class="tx-champ">
                  <span class="tx-libelle">Nouveau mot de passe personnel (6+ car.) *</span>
                  <input
                    class="tx-saisie"
                    type="password"
                    autoComplete="new-password"
                    value={saisie.nouveauMdp}
                    onInput={(e) =>
                      changer('nouveauMdp', (e.currentTarget as HTMLInputElement).value)
                    }
                  />
                </label>
                <label class="tx-champ">
                  <span class="tx-libelle">Confirmer le nouveau mot de passe *</span>
                  <input
                    class="tx-saisie"
                    type="password"
                    autoComplete="new-password"
                    value={saisie.confirmationMdp}
                    onInput={(e) =>
                      changer('confirmationMdp', (e.currentTarget as HTMLInputElement).value)
                    }
                  />
                </label>
                <ChampPin
                  libelle="Nouveau PIN (6 chiffres) *"
                  nouveau
                  valeur={saisie.nouveauPin}
                  surChange={(v) => changer('nouveauPin', v)}
                />
                <ChampPin
                  libelle="Confirmer le nouveau PIN *"
                  nouveau
                  valeur={saisie.confirmationPin}
                  surChange={(v) => changer('confirmationPin', v)}
                />
              </fieldset>
            )}
            <button
              type="submit"
              class="tx-bouton tx-bouton--primaire tx-bouton--large"
              disabled={occupe}
            >
              {occupe ? <span class="tx-attente" /> : <Icone nom="cadenas" taille={18} />}
              {occupe
                ? 'Authentification sécurisée...'
                : premier
                  ? "Enregistrer mes accès et ouvrir l'application"
                  : "Se connecter à l'équipe"}
            </button>
          </form>
        )}
      </div>
    </main>
  );
}
