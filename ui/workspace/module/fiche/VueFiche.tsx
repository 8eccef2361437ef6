// Fiche en lecture : en-tête (valeur de première colonne, version, statut), grille de tous les
// champs du catalogue, puis les actions.
import type { ComponentChildren, JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { champStatut, premiereColonne } from '../../../core/catalogue';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { Icone } from '../../../composants/Icone';
import { BadgeStatut } from '../BadgeStatut';
import { presentationChamp } from '../formulaire/presentationChamp';
import { texteValeur } from '../../../core/texteValeur';

export interface ProprietesVueFiche {
  module: DefinitionModule;
  fiche: ValeursFiche;
  devise: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  surSupprimer: () => void;
  surModifier: () => void;
  surWhatsApp: () => void;
  /** Écran du dossier : bouton sur une demande, lien sur le code dossier des autres modules. */
  surOuvrirDossier?: () => void;
  /** Orientation, Aperçu, Imprimer et export PDF de la fiche. */
  actionsDocuments?: ComponentChildren;
}

const LONGUEUR_MAX_DEMI = 26;

export function VueFiche({ module, fiche, devise, ...props }: ProprietesVueFiche): JSX.Element {
  const presentations = useMemo(
    () => new Map(module.champs.map((c) => [c.cle, presentationChamp(c, devise)])),
    [module, devise],
  );
  const statut = champStatut(module);
  const premiere = fiche[premiereColonne(module)];
  const titre =
    premiere === undefined || premiere === null
      ? String(fiche.id ?? '').slice(0, 8)
      : String(premiere);
  return (
    <article class="tx-carte tx-module__fiche">
      <header class="tx-module__fiche-tete">
        <div>
          <h2 class="tx-module__formulaire-titre">
            Fiche {module.objetCentral} — {titre}
          </h2>
          <p class="tx-module__compte">Version {String(fiche.version_enregistrement ?? 1)}</p>
        </div>
        {statut && <BadgeStatut statut={fiche[statut.cle]} />}
      </header>
      <dl class="tx-module__fiche-grille">
        {module.champs.map((champ) => {
          const valeur = fiche[champ.cle];
          const manquante = valeur === undefined || valeur === null;
          const texte = manquante ? '—' : texteValeur(champ, valeur, devise);
          const large = champ.type === 'textarea' || texte.length > LONGUEUR_MAX_DEMI;
          return (
            <div
              key={champ.cle}
              class={
                large
                  ? 'tx-module__fiche-item tx-module__fiche-item--large'
                  : 'tx-module__fiche-item'
              }
            >
              <dt>{presentations.get(champ.cle)!.label}</dt>
              <dd>
                {champ.type === 'statut' && !manquante ? (
                  <BadgeStatut statut={valeur} />
                ) : champ.type === 'reference' && !manquante && props.surOuvrirDossier ? (
                  <button
                    type="button"
                    class="tx-dossier__lien"
                    title="Ouvrir le dossier"
                    onClick={props.surOuvrirDossier}
                  >
                    {texte}
                  </button>
                ) : (
                  texte
                )}
              </dd>
            </div>
          );
        })}
      </dl>
      <div class="tx-module__fiche-actions">
        {props.peutSupprimer && (
          <button type="button" class="tx-bouton tx-bouton--danger" onClick={props.surSupprimer}>
            <Icone nom="supprimer" taille={18} /> Supprimer
          </button>
        )}
        {props.peutEcrire && (
          <button type="button" class="tx-bouton" onClick={props.surModifier}>
            <Icone nom="modifier" taille={18} /> Modifier
          </button>
        )}
        {props.surOuvrirDossier && !module.champs.some((c) => c.type === 'reference') && (
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            onClick={props.surOuvrirDossier}
          >
            <Icone nom="document" taille={18} /> Ouvrir le dossier
          </button>
        )}
        <button type="button" class="tx-bouton tx-module__whatsapp" onClick={props.surWhatsApp}>
          <Icone nom="whatsapp" taille={18} /> WhatsApp
        </button>
        {props.actionsDocuments}
      </div>
    </article>
  );
}
