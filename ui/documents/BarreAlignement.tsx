// Barre d'alignement de la liste : cible, portée, alignements horizontal et vertical, marges,
// « Réinitialiser ». Les boutons actifs sont les valeurs résolues de la cellule choisie.
import type { JSX } from 'preact';
import type {
  AlignementH,
  AlignementV,
  CelluleChoisie,
  CelluleResolue,
  Densite,
  PorteeAlignement,
  ReglageCellule,
} from './disposition';

export interface ProprietesBarreAlignement {
  cible: string;
  choix: CelluleChoisie | null;
  resolue: CelluleResolue;
  surPortee: (portee: PorteeAlignement) => void;
  surChangement: (changement: ReglageCellule) => void;
  surReinitialiser: () => void;
}

const HORIZONTAL: readonly [AlignementH, string][] = [
  ['left', 'Gauche'],
  ['center', 'Centré'],
  ['right', 'Droite'],
];
const VERTICAL: readonly [AlignementV, string][] = [
  ['top', 'Haut'],
  ['middle', 'Milieu'],
  ['bottom', 'Bas'],
];
const MARGES: readonly [Densite, string][] = [
  ['compact', 'Compact'],
  ['normal', 'Normal'],
  ['confort', 'Confort'],
];

function Groupe<T extends string>(props: {
  titre: string;
  options: readonly [T, string][];
  actif: T | undefined;
  desactive?: boolean;
  surChoix: (valeur: T) => void;
}): JSX.Element {
  return (
    <span class="tx-alignement__groupe" role="group" aria-label={props.titre}>
      <span>{props.titre}</span>
      {props.options.map(([valeur, libelle]) => (
        <button
          key={valeur}
          type="button"
          class={`tx-bouton tx-bouton--petit${props.actif === valeur ? ' tx-bouton--actif' : ''}`}
          aria-pressed={props.actif === valeur}
          disabled={props.desactive}
          onClick={() => props.surChoix(valeur)}
        >
          {libelle}
        </button>
      ))}
    </span>
  );
}

export function BarreAlignement(props: ProprietesBarreAlignement): JSX.Element {
  const { choix, resolue } = props;
  return (
    <div class="tx-carte tx-alignement" role="toolbar" aria-label="Alignement du tableau">
      <span class="tx-alignement__cible">{props.cible}</span>
      <Groupe
        titre="Portée"
        options={[
          ['cellule', 'Cellule'],
          ['colonne', 'Colonne'],
        ]}
        actif={choix?.portee}
        surChoix={props.surPortee}
        desactive={!choix}
      />
      <Groupe
        titre="Horizontal"
        options={HORIZONTAL}
        actif={resolue.h}
        desactive={!choix}
        surChoix={(h) => props.surChangement({ h })}
      />
      <Groupe
        titre="Vertical"
        options={VERTICAL}
        actif={resolue.v}
        desactive={!choix}
        surChoix={(v) => props.surChangement({ v })}
      />
      <Groupe
        titre="Marges"
        options={MARGES}
        actif={resolue.pad}
        surChoix={(pad) => props.surChangement({ pad })}
      />
      <button type="button" class="tx-bouton tx-bouton--petit" onClick={props.surReinitialiser}>
        Réinitialiser
      </button>
    </div>
  );
}
