// Tableau des grands écrans : case de sélection, six premières colonnes, colonne « Actions »
// épinglée à droite. Seules les lignes visibles sont construites.
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { LIGNE_ENTETE, resoudreCellule, styleCellule } from '../../../documents/disposition';
import type { AlignementTableau } from '../../../documents/useDocumentsModule';
import { Icone } from '../../../composants/Icone';
import { BadgeStatut } from '../BadgeStatut';
import { CaseLigne, CaseTout, CorpsFenetre, type ProprietesTableau } from './CorpsFenetre';
import { colonnesAvecMontant, estColonneMontant, montantSigne } from '../../../core/montants';
import { texteValeur } from '../../../core/texteValeur';
import { largeursColonnes, mesureTexte } from './largeursColonnes';
import { selonListe } from './memoListe';

export const HAUTEUR_LIGNE_LARGE = 46;

export interface ProprietesTableLarge extends ProprietesTableau {
  /** Toutes les fiches chargées (avant recherche et filtre), pour la largeur des colonnes. */
  toutes: readonly ValeursFiche[];
  peutEcrire: boolean;
  surModifier: (fiche: ValeursFiche) => void;
  surDossier?: (fiche: ValeursFiche) => void;
  alignement?: AlignementTableau;
}

function Cellule({
  module,
  champ,
  fiche,
  premiere,
  devise,
}: {
  module: DefinitionModule;
  champ: DefinitionChamp | undefined;
  fiche: ValeursFiche;
  premiere: boolean;
  devise: string;
}) {
  let valeur = champ ? fiche[champ.cle] : undefined;
  if (champ?.type === 'statut') return <BadgeStatut statut={valeur} />;
  if (champ?.type === 'montant' && module.signeMontant)
    valeur = montantSigne(module, fiche, champ.cle);
  const texte = texteValeur(champ, valeur, devise);
  return (
    <>
      {premiere && fiche.est_exemple === true && (
        <span class="tx-badge tx-module__exemple">EXEMPLE</span>
      )}
      <span title={texte}>{texte}</span>
    </>
  );
}

const JUSTIFICATION = { left: 'flex-start', center: 'center', right: 'flex-end' } as const;

const LARGEUR_CASE = 46;

/** Police des cellules (0,86 rem) : celle dans laquelle les largeurs sont mesurées. */
function policeCellules(): { taille: number; famille: string } {
  const racine = Number.parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  return {
    taille: racine * 0.86,
    famille: getComputedStyle(document.body).fontFamily || 'sans-serif',
  };
}

export function TableLarge(props: ProprietesTableLarge): JSX.Element {
  const { module, tri, devise, peutEcrire } = props;
  const colonnes = colonnesAvecMontant(module, module.colonnes.slice(0, 6));
  const champs = colonnes.map((cle) => module.champs.find((c) => c.cle === cle));
  // « Ouvrir » et un bouton icône par action offerte (« Dossier », « Modifier ») : la colonne
  // épinglée doit les contenir, sinon ils débordent à gauche sur le montant voisin.
  const icones = (props.surDossier ? 1 : 0) + (peutEcrire ? 1 : 0);
  const largeurActions = 92 + 34 * icones;
  // Mesurées sur toutes les fiches chargées : filtrer ne fait pas sauter les colonnes.
  // biome-ignore lint/correctness/useExhaustiveDependencies: les colonnes découlent du module ; les largeurs ne se remesurent qu'au changement de module, de lignes ou de devise.
  const largeurs = useMemo(() => {
    const { taille, famille } = policeCellules();
    return selonListe(
      props.toutes,
      `largeurs|${colonnes.join()}|${devise}|${taille}|${famille}`,
      () => largeursColonnes(champs, colonnes, props.toutes, devise, mesureTexte(taille, famille)),
    );
  }, [module, props.toutes, devise]);
  const nbTextes = largeurs.filter((l) => l.fixe === undefined).length;
  const minimumTexte = Math.max(0, ...largeurs.map((l) => (l.fixe === undefined ? l.minimum : 0)));
  // Sous cette largeur le cadre défile (la colonne « Actions » reste épinglée).
  const largeurMinimale =
    LARGEUR_CASE +
    largeurActions +
    largeurs.reduce((s, l) => s + (l.fixe ?? 0), 0) +
    nbTextes * minimumTexte;

  // Cadre trop étroit pour la largeur minimale : le tableau défile et « Actions » n'est plus
  // épinglée, pour ne jamais recouvrir un montant, un code ou une date.
  const cadre = useRef<HTMLDivElement>(null);
  const [defile, setDefile] = useState(false);
  useEffect(() => {
    const el = cadre.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observateur = new ResizeObserver(() => setDefile(el.clientWidth < largeurMinimale));
    observateur.observe(el);
    return () => observateur.disconnect();
  }, [largeurMinimale]);

  const al = props.alignement;
  // Mise en page résolue d'une cellule, sa cellule choisie soulignée, ses clics d'alignement.
  const cellule = (ligneId: string, cle: string, i: number) => {
    if (!al) return {};
    const choisie = al.choix?.ligneId === ligneId && al.choix.colonne === cle;
    const resolue = resoudreCellule(al.disposition, ligneId, cle, champs[i]?.type);
    return {
      style: { ...styleCellule(resolue), '--tx-justify': JUSTIFICATION[resolue.h] },
      onDblClick: () => al.surCellule(ligneId, cle, true),
      ...(choisie ? { 'data-choisie': '' } : {}),
    };
  };

  return (
    <div class="tx-tableau-cadre tx-module__cadre" ref={cadre}>
      <table
        class={`tx-tableau tx-module__table-large${al?.actif ? ' tx-alignement-actif' : ''}${defile ? ' tx-module__table-large--defile' : ''}`}
        style={{ minWidth: `${largeurMinimale}px` }}
      >
        <colgroup>
          <col style={{ width: `${LARGEUR_CASE}px` }} />
          {colonnes.map((cle, i) => (
            <col
              key={cle}
              style={
                largeurs[i]?.fixe === undefined ? undefined : { width: `${largeurs[i]!.fixe}px` }
              }
            />
          ))}
          <col style={{ width: `${largeurActions}px` }} />
        </colgroup>
        <thead>
          <tr>
            <CaseTout {...props} />
            {colonnes.map((cle, i) => {
              const champ = champs[i];
              const marque = tri.colonne === cle ? (tri.sens === 'asc' ? '[A-Z]' : '[Z-A]') : '';
              return (
                <th
                  key={cle}
                  class={
                    estColonneMontant(champ)
                      ? 'tx-module__th-tri tx-module__droite'
                      : 'tx-module__th-tri'
                  }
                  {...cellule(LIGNE_ENTETE, cle, i)}
                  title={
                    al?.actif
                      ? 'Cliquer pour aligner cette colonne'
                      : 'Cliquer pour trier (double-clic pour aligner)'
                  }
                  aria-sort={
                    tri.colonne === cle
                      ? tri.sens === 'asc'
                        ? 'ascending'
                        : 'descending'
                      : undefined
                  }
                >
                  {/* Un bouton : l'en-tête se trie aussi au clavier (Tab, Entrée ou Espace). */}
                  <button
                    type="button"
                    class="tx-module__bouton-tri"
                    onClick={() =>
                      al?.actif ? al.surCellule(LIGNE_ENTETE, cle, false) : props.surTri(cle)
                    }
                  >
                    {champ?.libelle || cle}
                    {marque && ' '}
                    {marque && <span class="tx-module__marque-tri">{marque}</span>}
                  </button>
                </th>
              );
            })}
            <th class="tx-module__col-actions">Actions</th>
          </tr>
        </thead>
        <CorpsFenetre
          liste={props.liste}
          selection={props.selection}
          hauteurLigne={HAUTEUR_LIGNE_LARGE}
          cellules={(fiche) => (
            <>
              <CaseLigne fiche={fiche} cle={colonnes[0] ?? ''} props={props} />
              {champs.map((champ, i) => (
                <td
                  key={colonnes[i]}
                  class={estColonneMontant(champ) ? 'tx-module__droite' : undefined}
                  data-genre={largeurs[i]?.genre}
                  {...cellule(String(fiche.id ?? ''), colonnes[i], i)}
                  onClick={() =>
                    al?.actif && al.surCellule(String(fiche.id ?? ''), colonnes[i], false)
                  }
                >
                  <div class="tx-module__cellule">
                    <Cellule
                      module={module}
                      champ={champ}
                      fiche={fiche}
                      premiere={i === 0}
                      devise={devise}
                    />
                  </div>
                </td>
              ))}
              <td class="tx-module__col-actions">
                <div class="tx-module__actions-ligne">
                  <button
                    type="button"
                    class="tx-bouton tx-bouton--petit"
                    onClick={() => props.surOuvrir(fiche)}
                  >
                    Ouvrir
                  </button>
                  {props.surDossier && (
                    <button
                      type="button"
                      class="tx-bouton tx-bouton--petit tx-bouton--discret"
                      aria-label="Dossier"
                      title="Ouvrir le dossier"
                      onClick={() => props.surDossier!(fiche)}
                    >
                      <Icone nom="document" taille={16} />
                    </button>
                  )}
                  {peutEcrire && (
                    <button
                      type="button"
                      class="tx-bouton tx-bouton--petit tx-bouton--discret"
                      aria-label="Modifier"
                      title="Modifier"
                      onClick={() => props.surModifier(fiche)}
                    >
                      <Icone nom="modifier" taille={16} />
                    </button>
                  )}
                </div>
              </td>
            </>
          )}
        />
      </table>
    </div>
  );
}
