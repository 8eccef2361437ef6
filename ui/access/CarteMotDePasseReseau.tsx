// Carte des paramètres : mot de passe réseau du Propriétaire (connexion par le Wi-Fi).
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Icone } from '../composants/Icone';
import { hacherSecret } from './hachage';
import { definirMotDePasseReseau, LONGUEUR_MIN_MOT_DE_PASSE_RESEAU } from './mot-de-passe-reseau';

export function CarteMotDePasseReseau({
  identifiant,
  surMessage,
}: {
  identifiant: string;
  surMessage: (texte: string, ton: 'succes' | 'erreur') => void;
}): JSX.Element {
  const [saisie, setSaisie] = useState({ pin: '', motDePasse: '', confirmation: '' });
  const [enCours, setEnCours] = useState(false);
  const champ = (cle: keyof typeof saisie) => ({
    value: saisie[cle],
    onInput: (e: Event) =>
      setSaisie((s) => ({ ...s, [cle]: (e.currentTarget as HTMLInputElement).value })),
  });
  return (
    <form
      id="parametres-reseau"
      class="tx-carte"
      onSubmit={async (e) => {
        e.preventDefault();
        setEnCours(true);
        const r = await definirMotDePasseReseau(identifiant, saisie, (s, sel) =>
          hacherSecret(s, sel),
        );
        setEnCours(false);
        if (r.ok) setSaisie({ pin: '', motDePasse: '', confirmation: '' });
        surMessage(r.message, r.ok ? 'succes' : 'erreur');
      }}
    >
      <h2 class="tx-carte__titre">
        <Icone nom="cadenas" />
        Connexion par le Wi-Fi (mot de passe réseau)
      </h2>
      <p>
        Sur le réseau, votre compte Propriétaire ne se connecte qu'avec votre PIN et ce mot de passe
        ({LONGUEUR_MIN_MOT_DE_PASSE_RESEAU} caractères au moins). Sans lui, la connexion par le
        Wi-Fi est refusée.
      </p>
      <div class="tx-grille-champs">
        <label class="tx-champ">
          <span class="tx-libelle">Votre PIN actuel *</span>
          <input
            class="tx-saisie"
            type="password"
            inputMode="numeric"
            maxLength={6}
            autoComplete="off"
            {...champ('pin')}
          />
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Mot de passe réseau *</span>
          <input
            class="tx-saisie"
            type="password"
            autoComplete="new-password"
            {...champ('motDePasse')}
          />
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Confirmer le mot de passe réseau *</span>
          <input
            class="tx-saisie"
            type="password"
            autoComplete="new-password"
            {...champ('confirmation')}
          />
        </label>
      </div>
      <div class="tx-rangee">
        <button type="submit" class="tx-bouton tx-bouton--primaire" disabled={enCours}>
          {enCours ? 'Enregistrement…' : 'Enregistrer le mot de passe réseau'}
        </button>
      </div>
    </form>
  );
}
