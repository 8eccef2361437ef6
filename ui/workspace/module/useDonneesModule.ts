// Données d'un écran de module : le magasin local (relu avant la première image, puis à chaque
// écriture de l'équipe appliquée) ou, pour un collaborateur, les tables reçues du principal.
import { useCallback, useEffect, useLayoutEffect, useState } from 'preact/hooks';
import type { DefinitionModule } from '../../core/types';
import { ecouterRevision } from '../../store/changements';
import {
  type DonneesModule,
  donneesLocales,
  donneesLocalesConnues,
  donneesRecues,
  memesDonnees,
  type TablesRecues,
} from './chargement';

export interface OptionsDonneesModule {
  module: DefinitionModule;
  modeFormation: boolean;
  /** Collaborateur hors formation : les tables du principal, pas le magasin local. */
  collaborateurActif: boolean;
  tablesPrincipal: TablesRecues | undefined;
  /** Tables du principal reçues (la fiche ouverte suit sa nouvelle version). */
  surRecues: (recues: DonneesModule) => void;
}

export interface DonneesEcranModule {
  /** null tant que la première lecture n'est pas faite. */
  donnees: DonneesModule | null;
  recharger: () => Promise<void>;
}

export function useDonneesModule(o: OptionsDonneesModule): DonneesEcranModule {
  const { module, modeFormation, collaborateurActif, tablesPrincipal } = o;
  // Table inchangée depuis la dernière visite : les lignes sont là dès la première image.
  const [donnees, setDonnees] = useState<DonneesModule | null>(() =>
    collaborateurActif ? null : (donneesLocalesConnues(module, modeFormation) ?? null),
  );

  const recharger = useCallback(async () => {
    if (collaborateurActif) return;
    const lues = await donneesLocales(module, modeFormation).catch(() => ({
      fiches: [],
      references: {},
    }));
    // Mêmes tableaux (rien n'a changé) : pas de nouveau rendu.
    setDonnees((actuelles) => (actuelles && memesDonnees(actuelles, lues) ? actuelles : lues));
  }, [collaborateurActif, module, modeFormation]);

  // Avant la première image : la lecture de la table part sans attendre qu'elle soit peinte.
  useLayoutEffect(() => {
    if (!collaborateurActif) void recharger();
  }, [recharger, collaborateurActif]);

  // Principal : les écritures de l'équipe appliquées au magasin apparaissent sans navigation ;
  // liste, sélection et formulaire restent en place.
  useEffect(() => {
    if (collaborateurActif) return;
    return ecouterRevision(() => void recharger());
  }, [recharger, collaborateurActif]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: le rappel de l'écran est lu au moment de l'effet ; seules les tables reçues le relancent.
  useEffect(() => {
    if (!collaborateurActif || !tablesPrincipal) return;
    const recues = donneesRecues(module, tablesPrincipal);
    setDonnees(recues);
    o.surRecues(recues);
  }, [collaborateurActif, tablesPrincipal, module]);

  return { donnees, recharger };
}
