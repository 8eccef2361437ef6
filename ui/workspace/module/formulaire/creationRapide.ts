// Création rapide depuis un champ référence : état de la boîte, contrôle et écriture de la fiche
// désignée par le chemin du formulaire.
import { useState } from 'preact/hooks';
import { appliquerCalcules, moduleParTable, valeursCreation } from '../../../core/catalogue';
import type { DefinitionChamp } from '../../../core/types';
import { cleAffichage } from '../cleAffichage';
import type { EtatCreationRapide } from '../dialogues/DialogueCreationRapide';
import { enregistrerValeurs, type ContexteEcriture } from '../ecriture';
import { premiereErreurCreationRapide } from './validation';

export interface OptionsCreationRapide {
  ctx: ContexteEcriture;
  peutEcrire: boolean;
  /** Réussite : la liste et les tables désignées sont relues, le champ reçoit la clé d'affichage. */
  surCree: (champCle: string, cle: string, message: string) => Promise<void>;
}

export function useCreationRapide({ ctx, peutEcrire, surCree }: OptionsCreationRapide) {
  const [etat, setEtat] = useState<EtatCreationRapide | null>(null);

  const ouvrir = (champ: DefinitionChamp) => {
    // Sans droit d'écriture le « + » n'existe pas ; une demande égarée est ignorée.
    if (!peutEcrire || champ.type !== 'reference') return;
    const modCible = moduleParTable(champ.reference);
    if (modCible)
      setEtat({ champCle: champ.cle, modCible, valeurs: valeursCreation(modCible), erreur: '' });
  };

  const changer = (cle: string, valeur: unknown) =>
    setEtat((e) => (e ? { ...e, valeurs: { ...e.valeurs, [cle]: valeur } } : e));

  const creer = async () => {
    if (!etat) return;
    if (!peutEcrire) {
      setEtat({ ...etat, erreur: 'Rôle Lecteur : création refusée.' });
      return;
    }
    const calculees = appliquerCalcules(etat.modCible, etat.valeurs);
    const erreur = premiereErreurCreationRapide(etat.modCible.champs, calculees);
    if (erreur) {
      setEtat({ ...etat, erreur });
      return;
    }
    const resultat = await enregistrerValeurs(
      { ...ctx, module: etat.modCible },
      { ...calculees, est_exemple: false },
    );
    if (!resultat.ok) {
      setEtat({ ...etat, erreur: resultat.message || 'Création rapide refusée.' });
      return;
    }
    const cle = cleAffichage(resultat.fiche);
    await surCree(
      etat.champCle,
      cle,
      resultat.message ?? `${etat.modCible.objetCentral} « ${cle} » créé et sélectionné.`,
    );
    setEtat(null);
  };

  return { etat, ouvrir, changer, creer, fermer: () => setEtat(null) };
}
