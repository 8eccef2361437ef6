// Fenêtre de la phrase secrète, pour exporter ou restaurer une sauvegarde chiffrée. Pendant la
// dérivation de la clé, « Annuler » l'arrête ; pendant l'écriture, la fenêtre reste occupée et
// montre son avancement. Une restauration montre d'abord ce que contient la sauvegarde.
import type { JSX } from 'preact';
import { Dialogue } from '../composants/Dialogue';
import { formaterCompte } from '../core/nombres';
import type { ResumeSauvegarde } from './sauvegarde';

export type ModeSauvegarde = 'export' | 'restauration' | 'verification';

export interface AvancementTravail {
  texte: string;
  faites?: number;
  total?: number;
  /** « Annuler » arrête ce travail (dérivation de la clé). */
  annulable?: boolean;
}

export interface ProprietesDialogueSauvegarde {
  mode: ModeSauvegarde;
  phrase: string;
  erreur: string;
  /** Travail en cours (dérivation, chiffrement, écriture) ; null au repos. */
  avancement: AvancementTravail | null;
  /** Restauration déchiffrée, en attente de confirmation. */
  resume?: ResumeSauvegarde;
  /** La base tient des fiches : une copie de sécurité sera prise avant de la remplacer. */
  copieSecurite?: boolean;
  surPhrase: (phrase: string) => void;
  surValider: () => void;
  surAnnuler: () => void;
}

const TITRES: Record<ModeSauvegarde, string> = {
  export: 'Exporter une sauvegarde chiffrée',
  restauration: 'Restaurer une sauvegarde chiffrée',
  verification: 'Vérifier une sauvegarde chiffrée',
};

function dateHeure(iso: string): string {
  const instant = new Date(iso);
  return Number.isNaN(instant.getTime())
    ? 'date inconnue'
    : instant.toLocaleString('fr-FR', { dateStyle: 'long', timeStyle: 'short' });
}

function Resume({ resume, copie }: { resume: ResumeSauvegarde; copie: boolean }): JSX.Element {
  return (
    <div class="tx-sync__resume">
      <p>
        Sauvegarde du {dateHeure(resume.exporteLe)}, organisation «{' '}
        {resume.organisation || 'non indiquée'} ».
      </p>
      <ul>
        {resume.modules.map((m) => (
          <li key={m.nom}>
            {m.nom} : {formaterCompte(m.fiches)} fiche(s)
          </li>
        ))}
      </ul>
      <p class="tx-sync__avertissement">
        Les fiches actuelles de ces modules et les paramètres seront remplacés par ceux de la
        sauvegarde.
        {copie &&
          ' Une copie de sécurité des données actuelles, chiffrée avec la même phrase, sera d’abord enregistrée dans vos Documents.'}
      </p>
    </div>
  );
}

export function DialogueSauvegarde(p: ProprietesDialogueSauvegarde): JSX.Element {
  const occupe = p.avancement !== null;
  const annulable = !occupe || p.avancement?.annulable === true;
  const soumettre =
    p.mode === 'export'
      ? 'Chiffrer et enregistrer'
      : p.mode === 'verification'
        ? 'Déchiffrer et vérifier'
        : p.resume
          ? 'Remplacer mes données'
          : 'Déchiffrer et restaurer';
  return (
    <Dialogue
      titre={TITRES[p.mode]}
      nomAccessible="Sauvegarde chiffrée AES-256-GCM"
      largeurMax={460}
      surFermer={occupe ? undefined : p.surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" disabled={!annulable} onClick={p.surAnnuler}>
            Annuler
          </button>
          <button
            type="submit"
            form="tx-formulaire-sauvegarde"
            class={p.resume ? 'tx-bouton tx-bouton--danger' : 'tx-bouton tx-bouton--primaire'}
            disabled={occupe}
          >
            {soumettre}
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
        {p.resume ? (
          <Resume resume={p.resume} copie={p.copieSecurite === true} />
        ) : (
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
        )}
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
