// État de liste mémorisé par module le temps de la fenêtre (jamais persisté) : recherche, filtre,
// tri et position de défilement retrouvés au retour sur le module.
import type { DefinitionModule } from '../../../core/types';
import { TOUS } from './filtrage';
import { triParDefaut, type SensTri } from './tri';

export interface EtatListe {
  recherche: string;
  filtreStatut: string;
  triColonne: string;
  triSens: SensTri;
  scrollY: number;
}

const etats = new Map<string, EtatListe>();

export function etatListeInitial(module: DefinitionModule): EtatListe {
  const memorise = etats.get(module.id);
  if (memorise) return { ...memorise };
  const tri = triParDefaut(module);
  return {
    recherche: '',
    filtreStatut: TOUS,
    triColonne: tri.colonne,
    triSens: tri.sens,
    scrollY: 0,
  };
}

export function memoriserEtatListe(moduleId: string, etat: EtatListe): void {
  etats.set(moduleId, { ...etat });
}
