// État de la vue liste : recherche, filtre et tri mémorisés par module, liste calculée seulement
// quand ses entrées changent (le tri porte sur toute la table, le filtre sur la table triée).
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { champStatut } from '../../../core/catalogue';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { etatListeInitial, memoriserEtatListe } from './etatListeMemorise';
import { filtrerFiches, prechaufferRecherche, TOUS } from './filtrage';
import { cartesIndicateurs } from './indicateursListe';
import { selonListe } from './memoListe';
import { basculerTri, trierFiches, type EtatTri } from './tri';

export function useEtatListe(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  devise: string,
) {
  const initial = useMemo(() => etatListeInitial(module), [module]);
  const [recherche, setRecherche] = useState(initial.recherche);
  const [filtreStatut, setFiltreStatut] = useState(initial.filtreStatut);
  const [tri, setTri] = useState<EtatTri>({ colonne: initial.triColonne, sens: initial.triSens });
  /** Position de défilement à retrouver en revenant du formulaire ou de la fiche. */
  const scrollRetour = useRef(initial.scrollY);

  const cleStatut = champStatut(module)?.cle;
  // Trier puis filtrer donne la même liste que l'inverse (tri stable) : une frappe ne retrie rien.
  const triees = useMemo(
    () =>
      selonListe(fiches, `tri|${module.id}|${tri.colonne}|${tri.sens}`, () =>
        trierFiches(fiches, module, tri),
      ),
    [fiches, module, tri],
  );
  const liste = useMemo(
    () => filtrerFiches(triees, recherche, filtreStatut, cleStatut, module.champs),
    [triees, recherche, filtreStatut, cleStatut, module.champs],
  );
  const cartes = useMemo(
    () =>
      selonListe(liste, `cartes|${module.id}|${devise}`, () =>
        cartesIndicateurs(module, liste, devise),
      ),
    [module, liste, devise],
  );

  useEffect(() => prechaufferRecherche(fiches, module.champs), [fiches, module.champs]);

  // Même fonction tant que l'état mémorisé ne change pas : l'effet suit cet état, pas chaque rendu.
  const memoriser = useCallback(
    (scrollY: number) =>
      memoriserEtatListe(module.id, {
        recherche,
        filtreStatut,
        triColonne: tri.colonne,
        triSens: tri.sens,
        scrollY,
      }),
    [module.id, recherche, filtreStatut, tri.colonne, tri.sens],
  );

  useEffect(() => memoriser(scrollRetour.current), [memoriser]);

  return {
    recherche,
    filtreStatut,
    tri,
    liste,
    cartes,
    scrollRetour,
    setRecherche,
    setFiltreStatut,
    basculerTri: (cle: string) => setTri((t) => basculerTri(t, cle)),
    effacerFiltres: () => {
      setRecherche('');
      setFiltreStatut(TOUS);
    },
    /** Mémorise l'état avec la position courante, juste avant de quitter la liste. */
    quitter: () => {
      scrollRetour.current = window.scrollY;
      memoriser(window.scrollY);
    },
  };
}
