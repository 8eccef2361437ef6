// Journal d'audit : tout le journal, par pages, filtré par utilisateur, action, module et dates ;
// les entrées d'un import regroupées en une ligne dépliable ; chaque cible nommée par le code de
// sa fiche. La vérification de toute la chaîne se fait sur demande.
import type { JSX } from 'preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { MODULES } from '../../core/catalogue';
import type { ValeursFiche } from '../../core/types';
import { BarreInformation, type MessageInformation } from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';
import type { EntreeJournal } from '../../store/journal';
import { lireTable } from '../../store/tables';
import { cleAffichage } from '../module/cleAffichage';
import { PanneauFiltresJournal } from './PanneauFiltresJournal';
import {
  FILTRES_VIDES,
  type FiltresJournal,
  filtrerJournal,
  horodatageAffiche,
  indexCodes,
  libelleCible,
  lignesJournal,
  nombrePages,
  pageJournal,
} from './vueJournal';

export interface ProprietesEcranJournal {
  /** Tout le journal, dans l'ordre de la chaîne. */
  entrees: readonly EntreeJournal[];
  verification: MessageInformation | null;
  verificationEnCours: boolean;
  surVerifier: () => void;
}

function LigneEntree({ e, cible }: { e: EntreeJournal; cible: string }): JSX.Element {
  return (
    <tr>
      <td class="tx-journal__date" data-libelle="Horodatage UTC">
        {horodatageAffiche(e.horodatage)}
      </td>
      <td data-libelle="Utilisateur">{e.utilisateur}</td>
      <td data-libelle="Action">
        <span class="tx-badge tx-badge--bleu">{e.action}</span>
      </td>
      <td class="tx-journal__cible" data-libelle="Cible" title={e.cible}>
        {cible}
      </td>
      <td data-libelle="Empreinte">
        <code class="tx-code">{e.hash_courant.slice(0, 12)}</code>
      </td>
    </tr>
  );
}

export function EcranJournal({
  entrees,
  verification,
  verificationEnCours,
  surVerifier,
}: ProprietesEcranJournal): JSX.Element {
  const [filtres, setFiltres] = useState<FiltresJournal>(FILTRES_VIDES);
  const [page, setPage] = useState(1);
  const [ouverts, setOuverts] = useState<ReadonlySet<string>>(new Set());
  const [tables, setTables] = useState<Record<string, readonly ValeursFiche[]>>({});
  // biome-ignore lint/correctness/useExhaustiveDependencies: un journal relu peut nommer des fiches nouvelles : les tables se relisent avec lui.
  useEffect(() => {
    let actif = true;
    void Promise.all(MODULES.map((m) => lireTable(m.table).catch(() => [])))
      .then((lues) => {
        if (actif) setTables(Object.fromEntries(MODULES.map((m, i) => [m.table, lues[i]!])));
      })
      .catch(() => {});
    return () => {
      actif = false;
    };
  }, [entrees]);

  const utilisateurs = useMemo(
    () => [...new Set(entrees.map((e) => e.utilisateur))].sort(),
    [entrees],
  );
  const lignes = useMemo(() => lignesJournal(filtrerJournal(entrees, filtres)), [entrees, filtres]);
  const codeDeFiche = useMemo(() => indexCodes(tables, cleAffichage), [tables]);
  const pages = nombrePages(lignes.length);
  const courante = Math.min(page, pages);
  const filtrer = (changement: Partial<FiltresJournal>) => {
    setFiltres((f) => ({ ...f, ...changement }));
    setPage(1);
  };
  return (
    <section class="tx-carte tx-journal">
      <div class="tx-journal__tete">
        <h2 class="tx-carte__titre">
          <Icone nom="journal" />
          Journal d'audit chaîné (SHA-256)
        </h2>
        <button
          type="button"
          class="tx-bouton tx-bouton--primaire"
          disabled={verificationEnCours}
          onClick={surVerifier}
        >
          {verificationEnCours ? <span class="tx-attente" /> : <Icone nom="bouclier" taille={18} />}
          Vérifier l'intégrité SHA-256
        </button>
      </div>
      <BarreInformation message={verification} />
      <PanneauFiltresJournal filtres={filtres} utilisateurs={utilisateurs} surFiltrer={filtrer} />
      <div class="tx-tableau-cadre">
        <table class="tx-tableau tx-journal__tableau">
          <thead>
            <tr>
              <th>Horodatage UTC</th>
              <th>Utilisateur</th>
              <th>Action</th>
              <th>Cible</th>
              <th>Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {pageJournal(lignes, courante).map((ligne) => {
              if (ligne.genre === 'entree')
                return (
                  <LigneEntree
                    key={ligne.entree.id}
                    e={ligne.entree}
                    cible={libelleCible(ligne.entree, codeDeFiche)}
                  />
                );
              const [premiere] = ligne.entrees;
              const cle = premiere!.id;
              const ouvert = ouverts.has(cle);
              const module = MODULES.find((m) => premiere!.cible.startsWith(`${m.table}:`));
              return [
                <tr key={cle} class="tx-journal__lot">
                  <td class="tx-journal__date" data-libelle="Horodatage UTC">
                    {horodatageAffiche(premiere!.horodatage)}
                  </td>
                  <td data-libelle="Utilisateur">{premiere!.utilisateur}</td>
                  <td data-libelle="Action">
                    <span class="tx-badge tx-badge--bleu">{premiere!.action}</span>
                  </td>
                  <td class="tx-journal__cible" data-libelle="Cible" colSpan={2}>
                    <button
                      type="button"
                      class="tx-bouton tx-bouton--petit tx-bouton--discret"
                      aria-expanded={ouvert}
                      onClick={() =>
                        setOuverts((o) => {
                          const suivants = new Set(o);
                          if (ouvert) suivants.delete(cle);
                          else suivants.add(cle);
                          return suivants;
                        })
                      }
                    >
                      {ouvert ? '▾' : '▸'} Lot de {ligne.entrees.length} fiches —{' '}
                      {module?.nom ?? premiere!.cible}
                    </button>
                  </td>
                </tr>,
                ...(ouvert
                  ? ligne.entrees.map((e) => (
                      <LigneEntree key={e.id} e={e} cible={libelleCible(e, codeDeFiche)} />
                    ))
                  : []),
              ];
            })}
          </tbody>
        </table>
      </div>
      <nav class="tx-journal__pages" aria-label="Pages du journal">
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          disabled={courante <= 1}
          onClick={() => setPage(courante - 1)}
        >
          Précédente
        </button>
        <span>
          Page {courante} sur {pages} · {lignes.length} ligne(s)
        </span>
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          disabled={courante >= pages}
          onClick={() => setPage(courante + 1)}
        >
          Suivante
        </button>
      </nav>
    </section>
  );
}
