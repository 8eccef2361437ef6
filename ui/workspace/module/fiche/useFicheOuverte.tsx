// Fiche ouverte d'un écran de module : sa lecture, son historique (une version passée
// réenregistrée par-dessus) et l'avis quand elle a changé depuis dans le magasin.
import type { ComponentChildren, JSX } from 'preact';
import { useState } from 'preact/hooks';
import type { TonMessage } from '../../../composants/BarreInformation';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import type { DonneesModule } from '../chargement';
import { type ContexteEcriture, enregistrerValeurs } from '../ecriture';
import { versionFiche } from '../formulaire/valeursFormulaire';
import { AvisModification } from './AvisModification';
import { HistoriqueFiche } from './HistoriqueFiche';
import { VueFiche } from './VueFiche';

/** La fiche stockée quand elle est plus récente que la version ouverte ou éditée. */
export function versionPlusRecente(
  fiches: readonly ValeursFiche[],
  id: string | undefined,
  version: number,
): ValeursFiche | undefined {
  const stockee = id === undefined ? undefined : fiches.find((f) => String(f.id) === id);
  return stockee && versionFiche(stockee) > version ? stockee : undefined;
}

export interface OptionsFicheOuverte {
  ctx: ContexteEcriture;
  module: DefinitionModule;
  fiches: readonly ValeursFiche[];
  devise: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  /** Historique offert (ni collaborateur, ni formation). */
  historique: boolean;
  afficher: (texte: string, ton: TonMessage) => void;
  apresEcriture: () => Promise<void>;
  surModifier: (fiche: ValeursFiche) => void;
  surSupprimer: (fiche: ValeursFiche) => void;
  surWhatsApp: (fiche: ValeursFiche) => void;
  surOuvrirDossier?: (fiche: ValeursFiche) => void;
  actionsDocuments: (fiche: ValeursFiche) => ComponentChildren;
}

export interface FicheOuverte {
  fiche: ValeursFiche | null;
  ouvrir: (fiche: ValeursFiche | null) => void;
  /** Tables du principal reçues : la fiche ouverte suit sa nouvelle version. */
  suivre: (recues: DonneesModule) => void;
  /** La vue fiche : avis, lecture et historique. */
  rendu: () => JSX.Element | null;
}

export function useFicheOuverte(o: OptionsFicheOuverte): FicheOuverte {
  const [fiche, setFiche] = useState<ValeursFiche | null>(null);

  const retablirVersion = async (champs: ValeursFiche) => {
    if (!fiche) return;
    const valeurs: ValeursFiche = {};
    for (const champ of o.module.champs) valeurs[champ.cle] = champs[champ.cle];
    const r = await enregistrerValeurs(o.ctx, valeurs, {
      id: String(fiche.id),
      version: versionFiche(fiche),
    });
    if (!r.ok) {
      o.afficher(r.message, 'erreur');
      return;
    }
    o.afficher('Version rétablie : elle est enregistrée comme nouvelle version.', 'succes');
    setFiche(r.fiche);
    await o.apresEcriture();
  };

  const rendu = () => {
    if (!fiche) return null;
    const changee = versionPlusRecente(o.fiches, String(fiche.id), versionFiche(fiche));
    const dossier = o.surOuvrirDossier;
    return (
      <>
        {changee && (
          <AvisModification
            table={o.module.table}
            fiche={changee}
            surRecharger={() => setFiche(changee)}
          />
        )}
        <VueFiche
          module={o.module}
          fiche={fiche}
          devise={o.devise}
          peutEcrire={o.peutEcrire}
          peutSupprimer={o.peutSupprimer}
          surSupprimer={() => o.surSupprimer(fiche)}
          surModifier={() => o.surModifier(fiche)}
          surWhatsApp={() => o.surWhatsApp(fiche)}
          surOuvrirDossier={dossier && (() => dossier(fiche))}
          actionsDocuments={o.actionsDocuments(fiche)}
        />
        {o.historique && (
          <HistoriqueFiche
            module={o.module}
            fiche={fiche}
            devise={o.devise}
            peutEcrire={o.peutEcrire}
            surRetablir={(champs) => void retablirVersion(champs)}
          />
        )}
      </>
    );
  };

  return {
    fiche,
    ouvrir: setFiche,
    suivre: (recues) =>
      setFiche((ouverte) =>
        ouverte ? (recues.fiches.find((f) => f.id === ouverte.id) ?? ouverte) : ouverte,
      ),
    rendu,
  };
}
