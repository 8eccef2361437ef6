// Accès gardé à un stockage clé/texte du navigateur : indisponible, plein ou refusé, il rend
// la valeur par défaut et ne signale rien.
export interface StockageGarde {
  lire: (cle: string) => string | null;
  ecrire: (cle: string, valeur: string) => void;
  supprimer: (cle: string) => void;
}

export function stockageGarde(acces: () => Storage): StockageGarde {
  const essayer = <T>(action: (s: Storage) => T, defaut: T): T => {
    try {
      return action(acces());
    } catch {
      return defaut;
    }
  };
  return {
    lire: (cle) => essayer((s) => s.getItem(cle), null),
    ecrire: (cle, valeur) => essayer((s) => s.setItem(cle, valeur), undefined),
    supprimer: (cle) => essayer((s) => s.removeItem(cle), undefined),
  };
}
