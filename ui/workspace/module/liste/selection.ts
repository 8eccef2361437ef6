// Sélection de la liste : seules les lignes affichées peuvent être cochées. Une fiche que la
// recherche ou le filtre cache quitte la sélection, pour qu'aucune action ne la touche à l'insu.
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';
import type { ValeursFiche } from '../../../core/types';
import { selonListe } from './memoListe';

/** Ids sélectionnés encore affichés, dans l'ordre de la sélection. */
export function idsVisibles(ids: readonly string[], affiches: ReadonlySet<string>): string[] {
  return ids.filter((id) => affiches.has(id));
}

export function useSelection(liste: readonly ValeursFiche[]) {
  const [ids, setIds] = useState<string[]>([]);
  // L'ensemble des ids affichés ne se construit que lorsqu'une sélection existe.
  const gardes = useCallback(
    (s: string[]) =>
      s.length === 0
        ? s
        : idsVisibles(
            s,
            selonListe(liste, 'ids', () => new Set(liste.map((f) => String(f.id)))),
          ),
    [liste],
  );

  useEffect(() => {
    setIds((s) => {
      const g = gardes(s);
      return g.length === s.length ? s : g;
    });
  }, [gardes]);

  // Calculée aussi au rendu : l'effet ci-dessus ne passe qu'après l'affichage.
  const selection = useMemo(() => gardes(ids), [ids, gardes]);
  const ensemble = useMemo(() => new Set(selection), [selection]);

  return {
    selection,
    ensemble,
    basculer: (id: string) =>
      setIds((s) => (s.includes(id) ? s.filter((x) => x !== id) : [...s, id])),
    toutBasculer: () =>
      setIds((s) =>
        gardes(s).length === liste.length && liste.length > 0 ? [] : liste.map((f) => String(f.id)),
      ),
    retirer: (supprimes: ReadonlySet<string>) =>
      setIds((s) => s.filter((id) => !supprimes.has(id))),
  };
}
