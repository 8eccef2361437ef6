// Suppression depuis un écran de module : une demande (fiche, ligne ou sélection) ouvre la
// confirmation, qui compte ensuite les fiches liées ; la confirmation écrit, relit la liste et
// dit combien d'éléments sont partis dans la corbeille.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import type { TonMessage } from '../../../composants/BarreInformation';
import { formaterCompte } from '../../../core/nombres';
import type { DefinitionModule, ValeursFiche } from '../../../core/types';
import type { TablesRecues } from '../chargement';
import { type ContexteEcriture, supprimerIds } from '../ecriture';
import { type DemandeSuppression, DialogueSuppression } from './DialogueSuppression';
import { fichesLieesSupprimees } from './fichesLiees';

export interface OptionsSuppression {
  ctx: ContexteEcriture;
  module: DefinitionModule;
  fiches: readonly ValeursFiche[];
  tablesPrincipal: TablesRecues | undefined;
  modeFormation: boolean;
  collaborateurActif: boolean;
  peutSupprimer: boolean;
  afficher: (texte: string, ton: TonMessage) => void;
  /** Écriture faite : sélection et fiche ouverte oublient les ids supprimés. */
  surSupprimes: (ids: ReadonlySet<string>) => void;
  /** Relecture de la liste et signal des données modifiées. */
  apresEcriture: () => Promise<void>;
}

export interface SuppressionModule {
  demander: (ids: string[], libelle: string) => void;
  /** Retour : la confirmation ouverte se ferme (vrai), sinon rien (faux). */
  fermer: () => boolean;
  dialogue: JSX.Element | null;
}

export function useSuppression(o: OptionsSuppression): SuppressionModule {
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);

  const demander = (ids: string[], libelle: string) => {
    if (!o.peutSupprimer) {
      o.afficher("Votre rôle ne permet pas la suppression d'enregistrements.", 'erreur');
      return;
    }
    setSuppression({ ids, libelle });
    const visees = new Set(ids);
    void fichesLieesSupprimees(
      o.module,
      o.fiches.filter((f) => visees.has(String(f.id))),
      {
        collaborateur: o.collaborateurActif,
        modeFormation: o.modeFormation,
        tablesPrincipal: o.tablesPrincipal ?? null,
      },
    )
      .then((liees) => setSuppression((d) => (d?.ids === ids ? { ...d, liees } : d)))
      .catch(() => {});
  };

  const confirmer = async () => {
    const demande = suppression;
    if (!demande || !o.peutSupprimer) return;
    const resultat = await supprimerIds(o.ctx, demande.ids);
    setSuppression(null);
    if (!resultat.ok) {
      o.afficher(resultat.message, 'erreur');
      return;
    }
    o.surSupprimes(new Set(demande.ids));
    await o.apresEcriture();
    o.afficher(
      `${formaterCompte(demande.ids.length)} élément(s) supprimé(s), gardé(s) 30 jours dans la corbeille.`,
      'succes',
    );
  };

  return {
    demander,
    fermer: () => {
      if (!suppression) return false;
      setSuppression(null);
      return true;
    },
    dialogue: suppression && (
      <DialogueSuppression
        demande={suppression}
        surAnnuler={() => setSuppression(null)}
        surConfirmer={() => void confirmer()}
      />
    ),
  };
}
