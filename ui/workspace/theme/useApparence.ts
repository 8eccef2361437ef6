// Thème et affichage des formulaires du compte courant : relus quand le compte (ou, pour
// l'affichage, la disposition téléphone) change, appliqués et mémorisés à chaque changement.
import { useEffect, useState } from 'preact/hooks';
import {
  affichageDefaut,
  ecrireAffichage,
  lireAffichage,
  poserVariablesAffichage,
  type AffichageFormulaire,
} from './affichage-formulaire';
import { appliquerTheme, lireTheme, themeInverse, type Theme } from './theme';

interface ChoixTheme {
  compteId: string | undefined;
  theme: Theme;
}

interface ChoixAffichage {
  cle: string;
  valeurs: AffichageFormulaire;
}

export function useApparence(compteId: string | undefined, telephone: boolean) {
  const [choixTheme, setChoixTheme] = useState<ChoixTheme>(() => ({
    compteId,
    theme: lireTheme(compteId),
  }));
  const theme = choixTheme.compteId === compteId ? choixTheme.theme : lireTheme(compteId);

  const cleAffichage = `${telephone ? 'telephone' : 'large'}|${compteId ?? ''}`;
  const [choixAffichage, setChoixAffichage] = useState<ChoixAffichage>(() => ({
    cle: cleAffichage,
    valeurs: lireAffichage(telephone, compteId),
  }));
  const affichage =
    choixAffichage.cle === cleAffichage
      ? choixAffichage.valeurs
      : lireAffichage(telephone, compteId);

  // biome-ignore lint/correctness/useExhaustiveDependencies: le choix mémorisé n'est relu qu'au changement de thème ou de compte.
  useEffect(() => {
    appliquerTheme(theme, compteId);
    if (choixTheme.compteId !== compteId) setChoixTheme({ compteId, theme });
  }, [theme, compteId]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: l'objet d'affichage est refait à chaque rendu ; seules ses deux mesures et la clé comptent.
  useEffect(() => {
    const bornees = ecrireAffichage(affichage, telephone, compteId);
    poserVariablesAffichage(bornees);
    if (choixAffichage.cle !== cleAffichage)
      setChoixAffichage({ cle: cleAffichage, valeurs: bornees });
  }, [affichage.hauteurChampPx, affichage.espacementLibellePx, cleAffichage]);

  return {
    theme,
    basculerTheme: () => setChoixTheme({ compteId, theme: themeInverse(theme) }),
    affichage,
    changerAffichage: (valeurs: AffichageFormulaire) =>
      setChoixAffichage({ cle: cleAffichage, valeurs }),
    retablirAffichage: () =>
      setChoixAffichage({ cle: cleAffichage, valeurs: affichageDefaut(telephone) }),
  };
}
