// Vue liste du module : indicateurs, recherche et filtre de statut, bouton d'ajout, barre de
// sélection, tableau (grand écran ou téléphone) et états vides.
import type { JSX } from 'preact';
import { champStatut } from '../../../core/catalogue';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import type { AlignementTableau } from '../../../documents/useDocumentsModule';
import { BarreSelection } from './BarreSelection';
import { CartesIndicateurs } from './CartesIndicateurs';
import { TOUS } from './filtrage';
import type { CarteIndicateur } from './indicateursListe';
import { TableLarge } from './TableLarge';
import { TableTelephone } from './TableTelephone';
import type { EtatTri } from './tri';

export interface ProprietesVueListe {
  module: DefinitionModule;
  toutes: readonly ValeursFiche[];
  liste: readonly ValeursFiche[];
  chargementInitial: boolean;
  cartes: readonly CarteIndicateur[];
  recherche: string;
  filtreStatut: string;
  tri: EtatTri;
  selection: ReadonlySet<string>;
  nbSelectionnes: number;
  devise: string;
  telephone: boolean;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  surRecherche: (texte: string) => void;
  surFiltre: (statut: string) => void;
  surEffacerFiltres: () => void;
  surTri: (cle: string) => void;
  surSelection: (id: string) => void;
  surToutSelectionner: () => void;
  surSupprimerSelection: () => void;
  surExporterSelection: () => void;
  /** Mise en page des cellules et mode alignement (le tableau large s'affiche alors partout). */
  alignement?: AlignementTableau;
  surCreer: () => void;
  surOuvrir: (fiche: ValeursFiche) => void;
  surModifier: (fiche: ValeursFiche) => void;
  surActions: (fiche: ValeursFiche) => void;
  /** Bouton « Dossier » des lignes (demandes seulement). */
  surDossier?: (fiche: ValeursFiche) => void;
}

function Tableau(props: ProprietesVueListe): JSX.Element {
  const commun = {
    module: props.module,
    liste: props.liste,
    selection: props.selection,
    nbSelectionnes: props.nbSelectionnes,
    tri: props.tri,
    devise: props.devise,
    surTri: props.surTri,
    surSelection: props.surSelection,
    surToutSelectionner: props.surToutSelectionner,
    surOuvrir: props.surOuvrir,
  };
  if (props.telephone && !props.alignement?.actif)
    return <TableTelephone {...commun} surActions={props.surActions} />;
  return (
    <TableLarge
      {...commun}
      toutes={props.toutes}
      peutEcrire={props.peutEcrire}
      surModifier={props.surModifier}
      surDossier={props.surDossier}
      alignement={props.alignement}
    />
  );
}

function ZoneListe(props: ProprietesVueListe): JSX.Element {
  if (props.chargementInitial) {
    return (
      <div class="tx-carte tx-module__vide">
        <span class="tx-attente" aria-hidden="true" /> Chargement des données locales...
      </div>
    );
  }
  if (props.toutes.length === 0) {
    return (
      <div class="tx-carte tx-module__vide">
        <p>Aucun élément enregistré dans {props.module.nom}.</p>
        {props.peutEcrire && (
          <button type="button" class="tx-bouton tx-bouton--primaire" onClick={props.surCreer}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  }
  if (props.liste.length === 0) {
    return (
      <div class="tx-carte tx-module__vide">
        <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
        <button type="button" class="tx-bouton" onClick={props.surEffacerFiltres}>
          Effacer les filtres
        </button>
      </div>
    );
  }
  return <Tableau {...props} />;
}

export function VueListe(props: ProprietesVueListe): JSX.Element {
  const { module } = props;
  const statut = champStatut(module);
  return (
    <>
      <CartesIndicateurs cartes={props.cartes} telephone={props.telephone} />
      <div class="tx-module__barre-liste">
        <input
          type="search"
          class="tx-saisie tx-module__recherche"
          placeholder="Rechercher…"
          aria-label={`Rechercher dans ${module.nom}`}
          value={props.recherche}
          onInput={(e) => props.surRecherche(e.currentTarget.value)}
        />
        {statut && statut.options.length > 0 && (
          <select
            class="tx-saisie tx-module__filtre"
            aria-label="Filtrer par statut"
            value={props.filtreStatut}
            onChange={(e) => props.surFiltre(e.currentTarget.value)}
          >
            <option value={TOUS}>Tous</option>
            {statut.options.map((o) => (
              <option key={o} value={o}>
                {o}
              </option>
            ))}
          </select>
        )}
        {props.peutEcrire && (
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire tx-module__ajouter"
            aria-label={`Ajouter ${module.objetCentral}`}
            title={`Ajouter ${module.objetCentral}`}
            onClick={props.surCreer}
          >
            +
          </button>
        )}
      </div>
      <BarreSelection
        nbSelectionnes={props.nbSelectionnes}
        nbAffiches={props.liste.length}
        peutSupprimer={props.peutSupprimer}
        surSupprimer={props.surSupprimerSelection}
      >
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          onClick={props.surExporterSelection}
        >
          Exporter PDF sélection
        </button>
      </BarreSelection>
      <ZoneListe {...props} />
    </>
  );
}
