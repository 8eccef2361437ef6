// Avant d'appliquer un paquet : d'où il vient (organisation, appareil, date) et ce qu'il porte.
// Un paquet d'une autre organisation (les fiches d'exemple partagent leurs ids d'une installation
// à l'autre) demande une confirmation explicite.
import type { JSX } from 'preact';
import { Dialogue } from '../composants/Dialogue';
import { formaterCompte } from '../core/nombres';
import type { PaquetLu } from './paquet-sync';

export interface ProprietesDialogueOriginePaquet {
  paquet: PaquetLu;
  /** Nom de l'organisation de cet appareil. */
  notreOrganisation: string;
  surImporter: () => void;
  surAnnuler: () => void;
}

function dateHeure(iso: string): string {
  const instant = new Date(iso);
  return Number.isNaN(instant.getTime())
    ? 'date inconnue'
    : instant.toLocaleString('fr-FR', { dateStyle: 'long', timeStyle: 'short' });
}

export function DialogueOriginePaquet(p: ProprietesDialogueOriginePaquet): JSX.Element {
  const { paquet } = p;
  const etrangere = paquet.organisation !== p.notreOrganisation;
  const fiches = paquet.tables.reduce((n, t) => n + t.fiches.length, 0);
  return (
    <Dialogue
      titre="Importer un paquet de synchronisation"
      largeurMax={520}
      surFermer={p.surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={p.surAnnuler}>
            Annuler
          </button>
          <button
            type="button"
            class={etrangere ? 'tx-bouton tx-bouton--danger' : 'tx-bouton tx-bouton--primaire'}
            onClick={p.surImporter}
          >
            {etrangere ? 'Importer quand même' : 'Importer ce paquet'}
          </button>
        </>
      }
    >
      <dl class="tx-sync__origine">
        <dt>Organisation</dt>
        <dd>{paquet.organisation ?? 'non indiquée (paquet d’une version antérieure)'}</dd>
        <dt>Appareil</dt>
        <dd>{paquet.appareil || 'non indiqué'}</dd>
        <dt>Généré le</dt>
        <dd>{dateHeure(paquet.genereLe)}</dd>
        <dt>Contenu</dt>
        <dd>
          {formaterCompte(fiches)} fiche(s), {formaterCompte(paquet.tombstones.length)}{' '}
          suppression(s)
        </dd>
      </dl>
      {etrangere && (
        <p class="tx-sync__avertissement" role="alert">
          Ce paquet ne vient pas de votre organisation (« {p.notreOrganisation} ») : ses fiches et
          ses suppressions seront mêlées aux vôtres. Importez-le seulement si vous en êtes sûr.
        </p>
      )}
    </Dialogue>
  );
}
