// Ce que partagent les deux tableaux de la liste : leurs entrées, les cases de sélection et un
// corps fenêtré où seules les lignes visibles sont construites, entre deux espaces de hauteur connue.
import type { ComponentChildren, JSX } from 'preact';
import { useRef } from 'preact/hooks';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { useFenetrage } from './fenetrage';
import type { EtatTri } from './tri';

export interface ProprietesTableau {
  module: DefinitionModule;
  liste: readonly ValeursFiche[];
  selection: ReadonlySet<string>;
  nbSelectionnes: number;
  tri: EtatTri;
  devise: string;
  surTri: (cle: string) => void;
  surSelection: (id: string) => void;
  surToutSelectionner: () => void;
  surOuvrir: (fiche: ValeursFiche) => void;
}

/** Case d'en-tête : cochée quand la sélection compte autant d'ids que la liste de fiches. */
export function CaseTout({
  liste,
  nbSelectionnes,
  surToutSelectionner,
}: ProprietesTableau): JSX.Element {
  return (
    <th class="tx-module__col-case">
      <input
        type="checkbox"
        aria-label="Tout sélectionner"
        checked={liste.length > 0 && nbSelectionnes === liste.length}
        onChange={surToutSelectionner}
      />
    </th>
  );
}

/** Case d'une ligne, nommée par la valeur de première colonne de la fiche (ou son id). */
export function CaseLigne({
  fiche,
  cle,
  props,
}: {
  fiche: ValeursFiche;
  cle: string;
  props: ProprietesTableau;
}): JSX.Element {
  const id = String(fiche.id ?? '');
  const etiquette = String(fiche[cle] ?? '') || id;
  return (
    <td class="tx-module__col-case">
      <input
        type="checkbox"
        aria-label={`Sélectionner ${etiquette}`}
        checked={props.selection.has(id)}
        onChange={() => props.surSelection(id)}
      />
    </td>
  );
}

/** Rayures calculées sur le rang réel : les espaces du fenêtrage ne les décalent pas. */
function classeLigne(rang: number, choisie: boolean): string {
  let classe = rang % 2 === 1 ? 'tx-module__ligne tx-module__ligne--paire' : 'tx-module__ligne';
  if (choisie) classe += ' tx-module__ligne--choisie';
  return classe;
}

export interface ProprietesCorpsFenetre {
  liste: readonly ValeursFiche[];
  selection: ReadonlySet<string>;
  hauteurLigne: number;
  /** Cellules d'une ligne. */
  cellules: (fiche: ValeursFiche) => ComponentChildren;
}

export function CorpsFenetre({
  liste,
  selection,
  hauteurLigne,
  cellules,
}: ProprietesCorpsFenetre): JSX.Element {
  const corps = useRef<HTMLTableSectionElement>(null);
  const { debut, fin } = useFenetrage(corps, liste.length, hauteurLigne);
  return (
    <tbody ref={corps}>
      {debut > 0 && (
        <tr
          aria-hidden="true"
          class="tx-module__espace"
          style={{ height: `${debut * hauteurLigne}px` }}
        />
      )}
      {liste.slice(debut, fin).map((fiche, i) => {
        const id = String(fiche.id ?? '');
        // Ligne repérée par son rang modulo la fenêtre : au défilement, la ligne qui sort sert à celle
        // qui entre ; après une frappe, les lignes en place changent de texte au lieu d'être
        // reconstruites. Les cellules n'ont pas d'état propre.
        return (
          <tr key={(debut + i) % (fin - debut)} class={classeLigne(debut + i, selection.has(id))}>
            {cellules(fiche)}
          </tr>
        );
      })}
      {fin < liste.length && (
        <tr
          aria-hidden="true"
          class="tx-module__espace"
          style={{ height: `${(liste.length - fin) * hauteurLigne}px` }}
        />
      )}
    </tbody>
  );
}
