// En-tête de l'écran de module : titre et ligne de compte, barre d'outils (repliée dans un tiroir
// « Outils » sous 640 px) en liste ; bouton « Retour à la liste » ou barre de contexte ailleurs.
import type { ComponentChildren, JSX } from 'preact';
import type { SousVueModule } from '../../core/contrat';

export interface ProprietesEnTeteModule {
  nom: string;
  objetCentral: string;
  vue: SousVueModule;
  enEdition: boolean;
  ligneCompte: string;
  tiroirOuvert: boolean;
  surTiroir: () => void;
  /** Quitter la sous-vue (protégé contre la perte de saisie). */
  surRetourListe: () => void;
  outils?: ComponentChildren;
}

function titreContexte(vue: SousVueModule, enEdition: boolean, objet: string): string {
  if (vue === 'fiche') return `Fiche · ${objet}`;
  return `${enEdition ? 'Modifier' : 'Nouveau'} · ${objet}`;
}

export function EnTeteModule(props: ProprietesEnTeteModule): JSX.Element {
  const { vue } = props;
  return (
    <>
      {vue !== 'liste' && (
        <div class="tx-module__contexte">
          <button
            type="button"
            class="tx-bouton tx-bouton--petit tx-bouton--discret"
            onClick={props.surRetourListe}
          >
            Retour
          </button>
          <strong class="tx-module__contexte-titre">
            {titreContexte(vue, props.enEdition, props.objetCentral)}
          </strong>
          <button type="button" class="tx-bouton tx-bouton--petit" onClick={props.surRetourListe}>
            {vue === 'formulaire' ? 'Annuler' : 'Fermer'}
          </button>
        </div>
      )}
      <header class="tx-module__entete">
        <div class="tx-module__titres">
          <h1 class="tx-module__titre">{props.nom}</h1>
          <p class="tx-module__compte">{props.ligneCompte}</p>
        </div>
        {vue === 'liste' ? (
          <div class="tx-module__outils-zone">
            <button
              type="button"
              class="tx-bouton tx-bouton--petit tx-module__bouton-outils"
              aria-expanded={props.tiroirOuvert}
              onClick={props.surTiroir}
            >
              Outils {props.tiroirOuvert ? '▴' : '▾'}
            </button>
            <div
              class={
                props.tiroirOuvert
                  ? 'tx-module__outils tx-module__outils--ouvert'
                  : 'tx-module__outils'
              }
            >
              {props.outils}
            </div>
          </div>
        ) : (
          <button
            type="button"
            class="tx-bouton tx-module__retour-liste"
            onClick={props.surRetourListe}
          >
            Retour à la liste
          </button>
        )}
      </header>
    </>
  );
}
