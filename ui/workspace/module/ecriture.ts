// Chemin d'écriture des fiches, commun au formulaire, à la création rapide et à l'import CSV :
// magasin local sur le principal et en formation, écriture envoyée au principal sur un collaborateur.
import { horodatageIso } from '../../core/horodatage';
import { texteErreur } from '../../core/resultat';
import type { DefinitionModule, ValeursFiche } from '../../core/types';
import { nouvelUuid } from '../../core/uuid';
import type { FicheCreee } from '../../store/annulation-import';
import { versionFiche } from './formulaire/valeursFormulaire';
import type { Progression } from '../../store/ecriture-tranches';
import {
  enregistrerFiche,
  enregistrerFiches,
  enregistrerFicheSurVersion,
  supprimerFiches,
} from '../../store/fiches';
import type {
  ConflitEdition,
  EcritureDistante,
  ResultatEcritureDistante,
} from '../../core/contrat';

export interface ContexteEcriture {
  module: DefinitionModule;
  identifiant: string;
  modeFormation: boolean;
  envoyerEcriture?: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
  /** Principal : la fiche a changé depuis l'ouverture du formulaire (fenêtre de conflit). */
  surConflit?: (conflit: ConflitEdition) => void;
}

export type ResultatEnregistrement =
  | { ok: true; message?: string; fiche: ValeursFiche }
  | { ok: false; message: string; conflit?: boolean };

/** Édition en cours : la fiche garde son id, sa version de départ sert de base au collaborateur. */
export interface Edition {
  id: string;
  version: number;
}

function versDistant(ctx: ContexteEcriture): ContexteEcriture['envoyerEcriture'] {
  return ctx.modeFormation ? undefined : ctx.envoyerEcriture;
}

export async function enregistrerValeurs(
  ctx: ContexteEcriture,
  valeurs: ValeursFiche,
  edition?: Edition,
): Promise<ResultatEnregistrement> {
  const envoyer = versDistant(ctx);
  if (!envoyer && edition && !ctx.modeFormation) {
    // Comme un collaborateur : la version ouverte sert de base, une plus récente est un conflit.
    const resultat = await enregistrerFicheSurVersion(
      ctx.module.table,
      { ...valeurs, id: edition.id },
      ctx.identifiant,
      edition.version,
    );
    if (resultat.ok) return { ok: true, fiche: resultat.fiche };
    if ('conflit' in resultat) {
      ctx.surConflit?.({
        table: ctx.module.table,
        id: edition.id,
        local: { ...resultat.conflit, ...valeurs, version_enregistrement: edition.version },
        distant: resultat.conflit,
      });
      return { ok: false, conflit: true, message: resultat.message };
    }
    return resultat;
  }
  if (!envoyer) {
    const resultat = await enregistrerFiche(
      ctx.module.table,
      edition ? { ...valeurs, id: edition.id } : valeurs,
      ctx.identifiant,
      ctx.modeFormation,
    );
    return resultat.ok ? { ok: true, fiche: resultat.fiche } : resultat;
  }
  const maintenant = horodatageIso();
  const id = edition?.id ?? nouvelUuid();
  const fiche: ValeursFiche = {
    ...valeurs,
    id,
    op_uuid: nouvelUuid(),
    version_enregistrement: edition ? edition.version + 1 : 1,
    cree_le: maintenant,
    modifie_le: maintenant,
    est_formation: false,
  };
  try {
    const reponse = await envoyer({
      type: 'upsert',
      table: ctx.module.table,
      id,
      record: fiche,
      ...(edition ? { baseVersion: edition.version } : {}),
    });
    if (reponse.conflit) {
      return {
        ok: false,
        conflit: true,
        message:
          reponse.message ||
          'Conflit détecté : choisissez la version dans la fenêtre de résolution.',
      };
    }
    if (reponse.horsLigne) {
      return {
        ok: true,
        fiche,
        message:
          reponse.message ||
          'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.',
      };
    }
    if (reponse.ok)
      return { ok: true, fiche: reponse.record ?? fiche, message: reponse.message || undefined };
    return {
      ok: false,
      message: reponse.message || "Enregistrement refusé par l'appareil maître.",
    };
  } catch (erreur) {
    return { ok: false, message: texteErreur(erreur) };
  }
}

/**
 * Plusieurs fiches (import CSV) : nouvelles, ou mises à jour quand elles portent l'`id` d'une fiche.
 * Dans le magasin local, toutes ou aucune (une transaction), et les fiches créées sont rendues
 * pour qu'on puisse annuler l'import ; sur un collaborateur, une à une vers l'appareil maître, une
 * fiche refusée passée, sans annulation possible.
 */
export async function enregistrerLot(
  ctx: ContexteEcriture,
  liste: readonly ValeursFiche[],
  suivi: Progression,
): Promise<{ ok: true; ecrites: number; creees: FicheCreee[] } | { ok: false; message: string }> {
  suivi(0, liste.length);
  if (!versDistant(ctx)) {
    const resultat = await enregistrerFiches(
      ctx.module.table,
      liste,
      ctx.identifiant,
      ctx.modeFormation,
      suivi,
    );
    if (!resultat.ok) return resultat;
    const creees = resultat.fiches
      .filter((_, i) => liste[i]!.id === undefined)
      .map((f) => ({ id: f.id, op_uuid: f.op_uuid }));
    return { ok: true, ecrites: resultat.fiches.length, creees };
  }
  let ecrites = 0;
  for (const [i, valeurs] of liste.entries()) {
    const edition =
      valeurs.id === undefined
        ? undefined
        : { id: String(valeurs.id), version: versionFiche(valeurs) };
    if ((await enregistrerValeurs(ctx, valeurs, edition)).ok) ecrites += 1;
    suivi(i + 1, liste.length);
  }
  return { ok: true, ecrites, creees: [] };
}

/** Suppression de plusieurs fiches ; sur un collaborateur, une écriture par id, arrêt au premier refus. */
export async function supprimerIds(
  ctx: ContexteEcriture,
  ids: readonly string[],
): Promise<{ ok: true } | { ok: false; message: string }> {
  const envoyer = versDistant(ctx);
  if (!envoyer) {
    const resultat = await supprimerFiches(ctx.module.table, ids, ctx.identifiant);
    return resultat.ok ? { ok: true } : resultat;
  }
  for (const id of ids) {
    try {
      const reponse = await envoyer({ type: 'delete', table: ctx.module.table, id });
      if (!reponse.ok && !reponse.horsLigne) {
        return {
          ok: false,
          message: reponse.message || "Suppression refusée par l'appareil maître.",
        };
      }
    } catch (erreur) {
      return {
        ok: false,
        message: texteErreur(erreur) || "Suppression refusée par l'appareil maître.",
      };
    }
  }
  return { ok: true };
}
