// Corbeille du module à l'écran : liste des fiches supprimées depuis moins de 30 jours, restauration
// (rôles qui peuvent supprimer), vidage (propriétaire). Sur l'appareil maître et en formation
// seulement : la corbeille vit dans son magasin.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import type { DefinitionModule } from '../../../core/types';
import type { TonMessage } from '../../../composants/BarreInformation';
import { Dialogue } from '../../../composants/Dialogue';
import { ecouterRevision } from '../../../store/changements';
import { type EntreeCorbeille, lireCorbeille } from '../../../store/corbeille';
import { restaurerCorbeille, viderCorbeille } from '../../../store/restauration-corbeille';
import { cleAffichage } from '../cleAffichage';

export interface OptionsCorbeille {
  module: DefinitionModule;
  identifiant: string;
  modeFormation: boolean;
  /** Corbeille offerte : rôle qui peut supprimer, magasin local. */
  offerte: boolean;
  peutVider: boolean;
  afficher: (texte: string, ton: TonMessage) => void;
  apresEcriture: () => Promise<void>;
}

function quand(iso: string): string {
  const d = new Date(iso);
  const deux = (n: number) => String(n).padStart(2, '0');
  return `${deux(d.getDate())}/${deux(d.getMonth() + 1)}/${d.getFullYear()} ${deux(d.getHours())}:${deux(d.getMinutes())}`;
}

export function useCorbeille(options: OptionsCorbeille) {
  const { module, modeFormation } = options;
  const [entrees, setEntrees] = useState<EntreeCorbeille[] | null>(null);

  const ouvrir = async () => {
    const toutes = await lireCorbeille(module.table).catch(() => []);
    setEntrees(toutes.filter((e) => (e.fiche.est_formation === true) === modeFormation));
  };

  // Corbeille ouverte : une suppression de l'équipe y apparaît sans la rouvrir.
  const ouverte = entrees !== null;
  // biome-ignore lint/correctness/useExhaustiveDependencies: la lecture suit le module et le mode, déjà dans la liste.
  useEffect(() => {
    if (!ouverte) return;
    return ecouterRevision(() => void ouvrir());
  }, [ouverte, module, modeFormation]);

  const restaurer = async (ids: string[]) => {
    const r = await restaurerCorbeille(module.table, ids, options.identifiant);
    options.afficher(
      r.ok ? `${r.nb} fiche(s) restaurée(s) depuis la corbeille.` : r.message,
      r.ok ? 'succes' : 'erreur',
    );
    if (r.ok) await options.apresEcriture();
    await ouvrir();
  };

  const vider = async () => {
    const r = await viderCorbeille(module.table, options.identifiant);
    options.afficher(
      r.ok ? `Corbeille vidée : ${r.nb} fiche(s) supprimée(s) définitivement.` : r.message,
      r.ok ? 'succes' : 'erreur',
    );
    setEntrees(null);
  };

  const bouton = options.offerte ? (
    <button type="button" class="tx-bouton tx-bouton--petit" onClick={() => void ouvrir()}>
      Corbeille
    </button>
  ) : null;

  const dialogue: JSX.Element | null = entrees && (
    <Dialogue
      titre={`Corbeille — ${module.nom}`}
      surFermer={() => setEntrees(null)}
      actions={
        <>
          {options.peutVider && entrees.length > 0 && (
            <button
              type="button"
              class="tx-bouton tx-module__danger-plein"
              onClick={() => void vider()}
            >
              Vider la corbeille
            </button>
          )}
          {entrees.length > 1 && (
            <button
              type="button"
              class="tx-bouton"
              onClick={() => void restaurer(entrees.map((e) => e.id))}
            >
              Tout restaurer
            </button>
          )}
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            onClick={() => setEntrees(null)}
          >
            Fermer
          </button>
        </>
      }
    >
      {entrees.length === 0 ? (
        <p>La corbeille est vide : aucune fiche supprimée depuis moins de 30 jours.</p>
      ) : (
        <ul class="tx-module__corbeille">
          {entrees.map((e) => (
            <li key={e.id}>
              <span>
                <strong>{cleAffichage(e.fiche)}</strong> — supprimée le {quand(e.supprime_le)} par{' '}
                {e.supprime_par}
              </span>
              <button
                type="button"
                class="tx-bouton tx-bouton--petit"
                onClick={() => void restaurer([e.id])}
              >
                Restaurer
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialogue>
  );

  return {
    bouton,
    dialogue,
    fermer: () => {
      if (!entrees) return false;
      setEntrees(null);
      return true;
    },
  };
}
