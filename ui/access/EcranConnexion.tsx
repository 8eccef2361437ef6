// Écran de connexion, aussi écran de verrouillage : choix du compte, PIN à six chiffres avec
// ses points et son état, contrôle dans l'ordre fixé (un seul à la fois).
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { IDENTITE } from '../core/identite';
import { Icone } from '../composants/Icone';
import { useTitreConnexion } from '../composants/ajustement-titre';
import { ChampPin } from './ChampPin';
import type { Compte } from './compte';
import { hacherSecret, preparerHachage } from './hachage';
import { verifierConnexion } from './verification-connexion';
import { LogoFabricant } from '../composants/LogoFabricant';

export interface ProprietesConnexion {
  comptes: readonly Compte[];
  raison: string;
  /** Compte resté courant au verrouillage : le choix de compte repart sur lui. */
  compteCourant?: Compte | null;
  surConnecte: (compte: Compte) => void;
}

/** Compte proposé d'abord : celui qui était connecté s'il est actif, sinon le premier actif. */
export function compteInitial(comptes: readonly Compte[], courant?: Compte | null): string {
  const actifs = comptes.filter((c) => c.actif === true);
  const connecte = courant ? actifs.find((c) => c.id === courant.id) : undefined;
  return (connecte ?? actifs[0] ?? comptes[0])?.identifiant ?? '';
}

export function etatSaisiePin(pin: string, verification: boolean): string {
  if (verification) return 'Vérification sécurisée…';
  if (pin.length === 0) return 'Saisissez vos 6 chiffres';
  if (pin.length < 6) return `${pin.length} / 6 chiffres saisis`;
  return 'PIN complet — prêt à déverrouiller';
}

export function EcranConnexion({
  comptes,
  raison,
  compteCourant,
  surConnecte,
}: ProprietesConnexion): JSX.Element {
  const actifs = comptes.filter((c) => c.actif === true);
  const [identifiant, setIdentifiant] = useState(() => compteInitial(comptes, compteCourant));
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [verification, setVerification] = useState(false);
  const enCours = useRef(false);
  const titre = useRef<HTMLHeadingElement>(null);
  useTitreConnexion(titre);
  // L'empreinte du PIN se prépare pendant la saisie : un seul worker suffit.
  useEffect(() => preparerHachage(1), []);

  const soumettre = async (e: Event) => {
    e.preventDefault();
    if (enCours.current) return;
    enCours.current = true;
    setVerification(true);
    setErreur('');
    const resultat = await verifierConnexion(comptes, identifiant, pin, hacherSecret);
    enCours.current = false;
    setVerification(false);
    if (resultat.ok) {
      surConnecte(resultat.compte);
      return;
    }
    setErreur(resultat.message);
    if (resultat.viderPin) setPin('');
  };

  return (
    <main class="tx-acces">
      <form class="tx-carte tx-acces__carte" onSubmit={soumettre} noValidate>
        <div class="tx-acces__tete">
          <div class="tx-acces__logos">
            <img src="./favicon.svg" alt={`Logo ${IDENTITE.nom}`} width={44} height={44} />
            <LogoFabricant hauteur={26} />
          </div>
          <h1 ref={titre} class="tx-acces__titre tx-acces__titre--ligne">
            {IDENTITE.nom}
          </h1>
          <p class="tx-acces__sous-titre">
            {raison || 'Session verrouillée — Déverrouillage local par PIN'}
          </p>
        </div>

        <div class="tx-pile">
          {actifs.length > 1 ? (
            <label class="tx-champ">
              <span class="tx-libelle">Compte *</span>
              <select
                class="tx-saisie"
                value={identifiant}
                onChange={(e) => {
                  setIdentifiant(e.currentTarget.value);
                  setErreur('');
                }}
              >
                {actifs.map((c) => (
                  <option key={c.id} value={c.identifiant}>
                    {c.nom_complet} ({c.identifiant})
                  </option>
                ))}
              </select>
            </label>
          ) : (
            <label class="tx-champ">
              <span class="tx-libelle">Compte *</span>
              <input
                class="tx-saisie"
                type="text"
                autoComplete="username"
                value={identifiant}
                onInput={(e) => {
                  setIdentifiant(e.currentTarget.value);
                  setErreur('');
                }}
              />
            </label>
          )}
          <div>
            <ChampPin
              libelle="Code PIN (6 chiffres) *"
              valeur={pin}
              placeholder="••••••"
              desactive={verification}
              surChange={(v) => {
                setPin(v);
                setErreur('');
              }}
            />
            <div class="tx-pin-etat" aria-live="polite">
              <span class="tx-pin-points" aria-hidden="true">
                {Array.from({ length: 6 }, (_, i) => (
                  <span
                    key={i}
                    class={i < pin.length ? 'tx-pin-point tx-pin-point--plein' : 'tx-pin-point'}
                  />
                ))}
              </span>
              <span class="tx-pin-texte">{etatSaisiePin(pin, verification)}</span>
            </div>
          </div>
        </div>

        {erreur && (
          <p class="tx-acces__erreur" role="alert">
            {erreur}
          </p>
        )}
        <button
          type="submit"
          class="tx-bouton tx-bouton--primaire tx-bouton--large tx-acces__deverrouiller"
          disabled={verification}
        >
          {verification ? <span class="tx-attente" /> : <Icone nom="cadenas" taille={18} />}
          {verification ? 'Vérification...' : "Déverrouiller l'application"}
        </button>
      </form>
    </main>
  );
}
