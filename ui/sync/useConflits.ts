// Conflits en attente (paquet ou Wi-Fi), tenus en mémoire par la racine : ajout, report (le
// retour ou « Reporter » vide la liste) et arbitrage sur cet appareil, où l'entrée reste en cas
// d'échec. Le collaborateur arbitre par le principal, avec sa propre session.
import { resoudreConflitLocal } from './resolution';
import type { ChoixConflit, EntreeConflit } from './conflits';

export interface EtatConflits {
  conflits: EntreeConflit[];
  resolutionEnCours: boolean;
}

export interface OptionsConflits {
  lire: () => EtatConflits;
  modifier: (c: Partial<EtatConflits> | ((e: EtatConflits) => Partial<EtatConflits>)) => void;
  auteur: () => string;
  /** Issue d'un arbitrage fait sur cet appareil. */
  surResolu: (message: string, ok: boolean) => Promise<void>;
}

export interface ConflitsEnAttente {
  ajouter: (entrees: EntreeConflit[]) => void;
  reporter: () => void;
  /** Retour : la liste en attente se vide avant toute autre chose (rien pendant un arbitrage). */
  fermerDialogueOuvert: () => boolean;
  resoudreLocal: (entree: EntreeConflit, choix: ChoixConflit) => Promise<void>;
}

export function useConflits(o: OptionsConflits): ConflitsEnAttente {
  return {
    ajouter: (entrees) => o.modifier((e) => ({ conflits: [...e.conflits, ...entrees] })),
    reporter: () => o.modifier({ conflits: [] }),
    fermerDialogueOuvert: () => {
      const e = o.lire();
      if (e.conflits.length === 0 || e.resolutionEnCours) return false;
      o.modifier({ conflits: [] });
      return true;
    },
    resoudreLocal: async (entree, choix) => {
      o.modifier({ resolutionEnCours: true });
      const r = await resoudreConflitLocal(entree, choix, o.auteur());
      o.modifier((e) => ({
        resolutionEnCours: false,
        conflits: r.ok ? e.conflits.filter((c) => c !== entree) : e.conflits,
      }));
      await o.surResolu(r.message, r.ok);
    },
  };
}
