// « Historique » d'une fiche sur le principal : qui, quand, quels champs (avant → après), et
// « Rétablir cette version » pour les rôles qui peuvent écrire.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import { champsApres, lireHistoriqueFiche } from '../../../store/historique';
import type { EntreeJournal } from '../../../store/journal';
import { texteValeur } from '../../../core/texteValeur';

function quand(iso: string): string {
  const date = new Date(iso);
  return Number.isNaN(date.getTime())
    ? iso
    : date.toLocaleString('fr-FR', { dateStyle: 'short', timeStyle: 'short' });
}

export function HistoriqueFiche({
  module,
  fiche,
  devise,
  peutEcrire,
  surRetablir,
}: {
  module: DefinitionModule;
  fiche: ValeursFiche;
  devise: string;
  peutEcrire: boolean;
  /** Champs de la version choisie, à enregistrer par-dessus la fiche actuelle. */
  surRetablir: (champs: ValeursFiche) => void;
}): JSX.Element | null {
  const [historique, setHistorique] = useState<EntreeJournal[]>([]);
  useEffect(() => {
    let actif = true;
    void lireHistoriqueFiche(module.table, String(fiche.id)).then((h) => {
      if (actif) setHistorique(h);
    });
    return () => {
      actif = false;
    };
  }, [module, fiche]);
  if (historique.length === 0) return null;
  const champs = new Map(module.champs.map((c) => [c.cle, c]));
  const texte = (cle: string, v: unknown) => {
    const champ = champs.get(cle);
    return v === undefined || v === null || v === ''
      ? '—'
      : champ
        ? texteValeur(champ, v, devise)
        : String(v);
  };
  return (
    <section class="tx-carte tx-historique" aria-label="Historique">
      <h3 class="tx-carte__titre">Historique</h3>
      <ol class="tx-historique__liste">
        {[...historique.entries()].reverse().map(([rang, e]) => (
          <li key={e.id} class="tx-historique__entree">
            <div>
              <strong>{e.utilisateur}</strong> · {quand(e.horodatage)} · {e.details}
            </div>
            <ul>
              {Object.entries(e.modifications ?? {}).map(([cle, m]) => (
                <li key={cle}>
                  {champs.get(cle)?.libelle ?? cle} : {texte(cle, m.avant)} → {texte(cle, m.apres)}
                </li>
              ))}
            </ul>
            {peutEcrire && rang < historique.length - 1 && (
              <button
                type="button"
                class="tx-bouton"
                onClick={() => surRetablir(champsApres(fiche, historique, rang))}
              >
                Rétablir cette version
              </button>
            )}
          </li>
        ))}
      </ol>
    </section>
  );
}
