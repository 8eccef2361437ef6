// Un champ du formulaire : libellé court (et « * »), marque « ? » portant l'aide, la commande
// choisie selon le genre du champ, l'aide dessous et l'erreur du contrôle.
import type { JSX } from 'preact';
import { formaterMontant } from '../../../core/nombres';
import type { DefinitionChamp } from '../../../core/types';
import { SaisieDate } from '../../saisie-date/SaisieDate';
import type { PresentationChamp } from './presentationChamp';
import { SaisieNombre } from './SaisieNombre';

export interface ProprietesChampFormulaire {
  champ: DefinitionChamp;
  presentation: PresentationChamp;
  valeur: unknown;
  erreur?: string;
  /** Signalé sous le champ sans bloquer l'enregistrement. */
  avertissement?: string;
  devise: string;
  /** Préfixe des id : le formulaire et la création rapide peuvent montrer la même clé. */
  prefixeId?: string;
  /** Les listes de la création rapide n'ont pas d'entrée vide. */
  sansEntreeVide?: boolean;
  /** Clés d'affichage proposées pour un champ référence. */
  suggestions?: readonly string[];
  /** Bouton « + » de création rapide d'un champ référence (absent sans droit d'écriture). */
  surCreationRapide?: () => void;
  titreCreationRapide?: string;
  surChangement: (valeur: unknown) => void;
}

const CLAVIER_TELEPHONE = /telephone|tel|whatsapp/i;

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

function Commande(props: ProprietesChampFormulaire & { id: string }): JSX.Element {
  const { champ, presentation, valeur, id, surChangement } = props;
  const invalide = props.erreur ? 'true' : undefined;
  switch (champ.type) {
    case 'select':
    case 'statut':
      return (
        <select
          id={id}
          name={id}
          class="tx-saisie"
          title={presentation.tooltip}
          aria-invalid={invalide}
          value={texte(valeur)}
          onChange={(e) => surChangement(e.currentTarget.value)}
        >
          {!props.sansEntreeVide && <option value="">Sélectionner...</option>}
          {champ.options.map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      );
    case 'textarea':
      return (
        <textarea
          id={id}
          name={id}
          class="tx-saisie"
          rows={3}
          placeholder={presentation.placeholder}
          aria-invalid={invalide}
          value={texte(valeur)}
          onInput={(e) => surChangement(e.currentTarget.value)}
        />
      );
    case 'calcule':
      return (
        <input
          id={id}
          name={id}
          class="tx-saisie"
          readOnly
          tabIndex={-1}
          value={typeof valeur === 'number' ? formaterMontant(valeur, props.devise) : texte(valeur)}
        />
      );
    case 'entier':
    case 'decimal':
    case 'montant':
      return (
        <SaisieNombre
          id={id}
          type={champ.type}
          valeur={valeur}
          placeholder={presentation.placeholder}
          invalide={Boolean(props.erreur)}
          surChangement={surChangement}
        />
      );
    case 'booleen':
      return (
        <label class="tx-case">
          <input
            id={id}
            name={id}
            type="checkbox"
            checked={valeur === true}
            onChange={(e) => surChangement(e.currentTarget.checked)}
          />
          {presentation.label}
        </label>
      );
    case 'reference': {
      const liste = `${id}-suggestions`;
      return (
        <div class="tx-module__reference">
          <input
            id={id}
            name={id}
            class="tx-saisie"
            type="text"
            list={liste}
            autoComplete="off"
            placeholder={presentation.placeholder}
            aria-invalid={invalide}
            value={texte(valeur)}
            onInput={(e) => surChangement(e.currentTarget.value)}
          />
          <datalist id={liste}>
            {(props.suggestions ?? []).map((s) => (
              <option key={s} value={s} />
            ))}
          </datalist>
          {props.surCreationRapide && (
            <button
              type="button"
              class="tx-bouton tx-bouton--icone tx-module__plus"
              title={props.titreCreationRapide}
              aria-label={props.titreCreationRapide}
              onClick={props.surCreationRapide}
            >
              +
            </button>
          )}
        </div>
      );
    }
    default:
      return (
        <input
          id={id}
          name={id}
          class="tx-saisie"
          type="text"
          inputMode={CLAVIER_TELEPHONE.test(champ.cle) ? 'tel' : undefined}
          autoComplete="off"
          placeholder={presentation.placeholder}
          aria-invalid={invalide}
          value={texte(valeur)}
          onInput={(e) => {
            const saisi = e.currentTarget.value;
            surChangement(
              'normaliser' in champ && champ.normaliser ? champ.normaliser(saisi) : saisi,
            );
          }}
        />
      );
  }
}

export function ChampFormulaire(props: ProprietesChampFormulaire): JSX.Element {
  const { champ, presentation, erreur } = props;
  const id = `${props.prefixeId ?? 'champ'}-${champ.cle}`;
  if (champ.type === 'date') {
    return (
      <SaisieDate
        id={id}
        libelle={presentation.label}
        valeur={texte(props.valeur)}
        obligatoire={champ.obligatoire}
        erreur={erreur}
        surChangement={props.surChangement}
      />
    );
  }
  return (
    <div class="tx-module__champ">
      <div class="tx-module__libelle-ligne">
        <label class="tx-libelle" for={id} title={presentation.tooltip}>
          {presentation.label}
          {champ.obligatoire && <span class="tx-date__requis">{'\u00a0*'}</span>}
        </label>
        <span class="tx-module__aide-marque" title={presentation.hint} aria-hidden="true">
          ?
        </span>
      </div>
      <Commande {...props} id={id} />
      <span class="tx-module__aide">{presentation.hint}</span>
      {erreur && <span class="tx-module__erreur">{erreur}</span>}
      {!erreur && props.avertissement && (
        <span class="tx-module__avertissement" role="status">
          {props.avertissement}
        </span>
      )}
    </div>
  );
}
