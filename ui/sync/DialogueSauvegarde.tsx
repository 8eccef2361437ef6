// Fenêtre de la phrase secrète, pour exporter ou restaurer une sauvegarde chiffrée. Pendant la
// dérivation de la clé (600 000 itérations) et l'écriture, elle reste ouverte, occupée, boutons
// désactivés ; une longue restauration montre son avancement.
import type { JSX } from 'preact';
import { Dialogue } from '../composants/Dialogue';

export type ModeSauvegarde = 'export' | 'restauration';

export interface AvancementTravail {
  texte: string;
  faites?: number;
  total?: number;
}

export interface ProprietesDialogueSauvegarde {
  mode: ModeSauvegarde;
  phrase: string;
  erreur: string;
  /** Travail en cours (dérivation, chiffrement, écriture) ; null au repos. */
  avancement: AvancementTravail | null;
  surPhrase: (phrase: string) => void;
  surValider: () => void;
  surAnnuler: () => void;
}

const TITRES: Record<ModeSauvegarde, string> = {
  export: 'Exporter une sauvegarde chiffrée',
  restauration: 'Restaurer une sauvegarde chiffrée',
};

export function DialogueSauvegarde(p: ProprietesDialogueSauvegarde): JSX.Element {
  const occupe = p.avancement !== null;
  return (
    <Dialogue
      titre={TITRES[p.mode]}
      nomAccessible="Sauvegarde chiffrée AES-256-GCM"
      largeurMax={460}
      surFermer={occupe ? undefined : p.surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" disabled={occupe} onClick={p.surAnnuler}>
            Annuler
          </button>
          <button
            type="submit"
            form="tx-formulaire-sauvegarde"
            class="tx-bouton tx-bouton--primaire"
            disabled={occupe}
          >
            {p.mode === 'export' ? 'Chiffrer et enregistrer' : 'Déchiffrer et restaurer'}
          </button>
        </>
      }
    >
      <p class="tx-muet">
        Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette
        phrase secrète.
      </p>
      <form
        id="tx-formulaire-sauvegarde"
        aria-busy={occupe}
        onSubmit={(e) => {
          e.preventDefault();
          if (!occupe) p.surValider();
        }}
      >
        <label class="tx-champ">
          <span class="tx-libelle">Phrase secrète *</span>
          <input
            class="tx-saisie"
            type="password"
            autocomplete="off"
            placeholder="6 caractères minimum"
            value={p.phrase}
            disabled={occupe}
            onInput={(e) => p.surPhrase(e.currentTarget.value)}
          />
        </label>
      </form>
      {p.erreur && (
        <p class="tx-sync__erreur" role="alert">
          {p.erreur}
        </p>
      )}
      {p.avancement && <Avancement {...p.avancement} />}
    </Dialogue>
  );
}

/** Texte d'attente et, quand le total est connu, barre d'avancement. */
export function Avancement({ texte, faites, total }: AvancementTravail): JSX.Element {
  const chiffre = total !== undefined && faites !== undefined;
  return (
    <div class="tx-sync__avancement" role="status" aria-live="polite">
      <span>
        {texte}
        {chiffre && ` ${faites.toLocaleString('fr-FR')} / ${total.toLocaleString('fr-FR')} fiches`}
      </span>
      <progress max={chiffre ? total : undefined} value={chiffre ? faites : undefined} />
    </div>
  );
}
