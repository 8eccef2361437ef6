// Tableau des téléphones : trois colonnes au plus avec en-têtes courts, une colonne « ⋮ » et la
// ligne de totaux des montants. Un toucher sur une cellule ouvre la fiche.
import type { JSX } from 'preact';
import { champStatut } from '../../../core/catalogue';
import { formaterCompte, formaterMontant } from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { BadgeStatut } from '../BadgeStatut';
import { cleAffichage } from '../cleAffichage';
import {
  alignementTelephone,
  colonnesTelephone,
  enteteCourt,
  totalColonne,
} from './colonnesTelephone';
import { estMontantTelephone, montantSigne } from '../../../core/montants';
import { CaseLigne, CaseTout, CorpsFenetre, type ProprietesTableau } from './CorpsFenetre';

export const HAUTEUR_LIGNE_TELEPHONE = 48;

export interface ProprietesTableTelephone extends ProprietesTableau {
  surActions: (fiche: ValeursFiche) => void;
}

// Deux lignes au plus tiennent dans la cellule : au-delà, le texte n'est pas mis en page (une
// valeur de 300 000 caractères, coupable partout, figeait l'écran de longues minutes).
const TEXTE_AFFICHE_MAX = 200;

export type GenreColonneTelephone = 'montant' | 'date' | 'texte';

/**
 * Largeurs : un montant ou une date garde la place de sa valeur sur une ligne ; les autres colonnes
 * se partagent le reste, la première (qui nomme la ligne) en prenant la plus grande part.
 */
export function largeursTelephone(genres: readonly GenreColonneTelephone[]): string[] {
  const textes = genres.filter((g, rang) => g === 'texte' || rang === 0).length;
  const premiere = textes <= 1 ? 100 : 62;
  const autre = textes <= 1 ? 0 : (100 - premiere) / (textes - 1);
  return genres.map((genre, rang) => {
    if (rang === 0) return `${premiere}%`;
    if (genre === 'montant') return '100px';
    if (genre === 'date') return '82px';
    return `${autre.toFixed(2)}%`;
  });
}

/** Entrées, sorties et solde d'un montant signé sur les fiches affichées. */
function sensMontants(module: DefinitionModule, liste: readonly ValeursFiche[], cle: string) {
  let entrees = 0;
  let sorties = 0;
  for (const fiche of liste) {
    const m = montantSigne(module, fiche, cle);
    if (m >= 0) entrees += m;
    else sorties -= m;
  }
  return { entrees, sorties, solde: entrees - sorties };
}

function texteSens(s: ReturnType<typeof sensMontants>, devise: string): string {
  return `Entrées ${formaterMontant(s.entrees, devise)} · Sorties ${formaterMontant(s.sorties, devise)} · Solde ${formaterMontant(s.solde, devise)}`;
}

export function TableTelephone(props: ProprietesTableTelephone): JSX.Element {
  const { module, liste, selection, tri, devise } = props;
  const colonnes = colonnesTelephone(module).map((cle) => {
    const champ = module.champs.find((c) => c.cle === cle);
    return {
      cle,
      champ,
      entete: enteteCourt(champ?.libelle || cle),
      alignement: alignementTelephone(champ),
      montant: estMontantTelephone(champ),
    };
  });
  const largeurs = largeursTelephone(
    colonnes.map((c) => (c.montant ? 'montant' : c.champ?.type === 'date' ? 'date' : 'texte')),
  );
  // Le statut de chaque fiche se lit sous sa première colonne quand les colonnes ne le montrent pas.
  const statut = champStatut(module);
  const cleStatut =
    statut && !colonnes.some((c) => c.champ?.type === 'statut') ? statut.cle : undefined;
  const avecTotaux = liste.length > 0 && colonnes.some((c) => c.montant);
  // Montant signé (budget) : entrées, sorties et solde sous la ligne de total.
  const cleSignee = module.signeMontant
    ? colonnes.find((c) => c.champ?.type === 'montant')?.cle
    : undefined;

  return (
    <div class="tx-tableau-cadre tx-module__cadre">
      <table class="tx-tableau tx-module__table-tel">
        <colgroup>
          <col style={{ width: '26px' }} />
          {colonnes.map((c, rang) => (
            <col key={c.cle} style={{ width: largeurs[rang] }} />
          ))}
          <col style={{ width: '26px' }} />
        </colgroup>
        <thead>
          <tr>
            <CaseTout {...props} />
            {colonnes.map((c) => (
              <th
                key={c.cle}
                class={`tx-module__th-tri tx-module__${c.alignement}`}
                aria-sort={
                  tri.colonne === c.cle
                    ? tri.sens === 'asc'
                      ? 'ascending'
                      : 'descending'
                    : undefined
                }
              >
                <button
                  type="button"
                  class="tx-module__bouton-tri"
                  onClick={() => props.surTri(c.cle)}
                >
                  {c.entete}
                  {tri.colonne === c.cle ? (tri.sens === 'asc' ? ' ▲' : ' ▼') : ''}
                </button>
              </th>
            ))}
            <th aria-label="Actions" class="tx-module__centre">
              ⋮
            </th>
          </tr>
        </thead>
        <CorpsFenetre
          liste={liste}
          selection={selection}
          hauteurLigne={HAUTEUR_LIGNE_TELEPHONE}
          cellules={(fiche) => (
            <>
              <CaseLigne fiche={fiche} cle={colonnes[0]?.cle ?? ''} props={props} />
              {colonnes.map((c, rang) => {
                const valeur = fiche[c.cle];
                let contenu: JSX.Element;
                if (c.champ?.type === 'statut') contenu = <BadgeStatut statut={valeur} petit />;
                else {
                  const texte = c.montant
                    ? formaterMontant(
                        c.champ?.type === 'montant' ? montantSigne(module, fiche, c.cle) : valeur,
                        devise,
                      )
                    : valeur === undefined || valeur === null
                      ? ''
                      : String(valeur);
                  contenu = (
                    <>
                      {rang === 0 && fiche.est_exemple === true && (
                        <span class="tx-badge tx-module__exemple">EX</span>
                      )}
                      <span title={texte}>{texte.slice(0, TEXTE_AFFICHE_MAX)}</span>
                    </>
                  );
                  if (rang === 0 && cleStatut !== undefined)
                    contenu = (
                      <div class="tx-module__premiere">
                        <div class="tx-module__cellule">{contenu}</div>
                        <BadgeStatut statut={fiche[cleStatut]} petit />
                      </div>
                    );
                }
                return (
                  <td
                    key={c.cle}
                    class={`tx-module__${c.alignement} tx-module__cliquable${c.montant ? ' tx-module__montant' : ''}`}
                    onClick={() => props.surOuvrir(fiche)}
                  >
                    <div class="tx-module__cellule">{contenu}</div>
                  </td>
                );
              })}
              <td class="tx-module__centre">
                <button
                  type="button"
                  class="tx-bouton tx-bouton--discret tx-bouton--petit tx-module__points"
                  aria-label={`Actions pour ${cleAffichage(fiche)}`}
                  onClick={() => props.surActions(fiche)}
                >
                  ⋮
                </button>
              </td>
            </>
          )}
        />
        {avecTotaux && (
          <tfoot>
            <tr class="tx-module__totaux">
              <td />
              {colonnes.map((c, rang) => (
                <td key={c.cle} class={`tx-module__${c.alignement}`}>
                  <div class="tx-module__cellule">
                    {c.montant
                      ? formaterMontant(
                          module.signeMontant && c.champ?.type === 'montant'
                            ? sensMontants(module, liste, c.cle).solde
                            : totalColonne(liste, c.cle),
                          devise,
                        )
                      : rang === 0
                        ? `Total (${formaterCompte(liste.length)})`
                        : ''}
                  </div>
                </td>
              ))}
              <td />
            </tr>
            {cleSignee !== undefined && (
              <tr class="tx-module__totaux">
                <td colSpan={colonnes.length + 2}>
                  <div class="tx-module__cellule">
                    {texteSens(sensMontants(module, liste, cleSignee), devise)}
                  </div>
                </td>
              </tr>
            )}
          </tfoot>
        )}
      </table>
    </div>
  );
}
