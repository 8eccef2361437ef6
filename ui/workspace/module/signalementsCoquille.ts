// Ce qu'un écran de module dit à la coquille : sa sous-vue et son titre, un formulaire modifié
// (garde de navigation) ; et ce qu'il en reçoit : le retour à la liste demandé par la coquille.
import { useEffect, useRef } from 'preact/hooks';
import type { SousVueModule } from '../../core/contrat';

export interface OptionsSignalements {
  vue: SousVueModule;
  titre: string;
  /** Formulaire ouvert et modifié. */
  modifie: boolean;
  /** Sous-vue tenue par la coquille. */
  sousVueCoquille: SousVueModule | undefined;
  surSousVue: (vue: SousVueModule, titre: string) => void;
  surFormulaireModifie: (modifie: boolean) => void;
  revenirListe: () => void;
}

export function useSignalementsCoquille(o: OptionsSignalements): void {
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    o.surSousVue(o.vue, o.titre);
  }, [o.vue, o.titre]);
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    o.surFormulaireModifie(o.modifie);
  }, [o.modifie]);

  // La coquille ramène le module à sa liste : seul le passage à `liste` compte, pas la valeur.
  const precedente = useRef(o.sousVueCoquille);
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    const avant = precedente.current;
    precedente.current = o.sousVueCoquille;
    if (
      o.sousVueCoquille === 'liste' &&
      avant !== undefined &&
      avant !== 'liste' &&
      o.vue !== 'liste'
    )
      o.revenirListe();
  }, [o.sousVueCoquille]);
}
