// Écritures métier des écrans : chacune tient en une transaction sur la table du module, `journal`
// et `meta`, si bien qu'un échec à n'importe quelle étape ne change rien. Seules les tables des
// modules du catalogue sont acceptées : comptes, journal, paramètres… ne s'écrivent jamais ici.
import { appliquerCalcules, moduleParTable, premiereColonne } from '../core/catalogue';
import { horodatageIso } from '../core/horodatage';
import { echec, type Echec, type Resultat } from '../core/resultat';
import type { DefinitionModule, ValeursFiche } from '../core/types';
import { nouvelUuid } from '../core/uuid';
import { base } from './base';
import { compteurAvancement, ecrireParTranches, type Progression } from './ecriture-tranches';
import { mettreALaCorbeille } from './corbeille';
import { ajouterEntreesJournal, type EntreeJournal, type NouvelleEntree } from './journal';
import { lireVersion, type Fiche } from './metadonnees';
import { estTableModule } from './schema';
import { leverTombstones, noterSuppressions } from './tombstones';

/** Texte d'un identifiant fourni, ou undefined quand il manque ou est vide. */
function identifiantFourni(valeur: unknown): string | undefined {
  const texte = valeur === undefined || valeur === null ? '' : String(valeur);
  return texte === '' ? undefined : texte;
}

/** Code d'une fiche dans le journal : la valeur de la première colonne de son module. */
export function codeFiche(module: DefinitionModule, fiche: ValeursFiche | undefined): string {
  const valeur = fiche?.[premiereColonne(module)];
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

function vide(v: unknown): boolean {
  return v === undefined || v === null || v === '';
}

/** Champs du module changés d'une version à l'autre, avec leurs deux valeurs (rien d'avant : création). */
export function modificationsFiche(
  module: DefinitionModule,
  avant: ValeursFiche | undefined,
  apres: ValeursFiche,
): NonNullable<EntreeJournal['modifications']> {
  const modifications: NonNullable<EntreeJournal['modifications']> = {};
  for (const { cle } of module.champs) {
    const a = avant?.[cle];
    const b = apres[cle];
    if ((vide(a) && vide(b)) || JSON.stringify(a) === JSON.stringify(b)) continue;
    modifications[cle] = { ...(vide(a) ? {} : { avant: a }), ...(vide(b) ? {} : { apres: b }) };
  }
  return modifications;
}

/** Refus d'une table qui n'est pas celle d'un module, avant toute écriture. */
export function refusTable(table: string): Echec {
  return {
    ok: false,
    message: `Écriture refusée : « ${table} » n'est pas une table de module.`,
  };
}

/**
 * Crée ou met à jour des fiches d'une table de module, toutes ou aucune (une transaction). Chaque
 * valeur peut porter `id` et `op_uuid` ; une écriture rejouée (même `op_uuid` que la fiche stockée)
 * rend la fiche stockée sans rien écrire. Version, dates et `est_formation` sont posées ici ; les
 * champs calculés du module sont recalculés. Hors formation, les pierres tombales des fiches sont
 * levées et une entrée CREATION ou MODIFICATION est chaînée par fiche écrite.
 */
export async function enregistrerFiches(
  table: string,
  liste: readonly ValeursFiche[],
  auteur: string,
  formation = false,
  progression?: Progression,
): Promise<Resultat<{ fiches: Fiche[] }>> {
  if (!estTableModule(table)) return refusTable(table);
  try {
    const db = base();
    const tableFiches = db.table<Fiche, string>(table);
    // Table de module vérifiée ci-dessus : son module existe.
    const module = moduleParTable(table)!;
    const fiches = await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const maintenant = horodatageIso();
      // Seuls les ids fournis peuvent désigner une fiche stockée ; un UUID neuf n'a rien à relire.
      const fournis = [
        ...new Set(liste.map((v) => identifiantFourni(v.id)).filter((id) => id !== undefined)),
      ];
      const courantes = new Map<string, Fiche>();
      if (fournis.length > 0)
        (await tableFiches.bulkGet(fournis)).forEach((f, i) => {
          if (f) courantes.set(fournis[i]!, f);
        });

      const rendues: Fiche[] = [];
      const aEcrire = new Map<string, Fiche>();
      const entrees: NouvelleEntree[] = [];
      for (const valeurs of liste) {
        const id = identifiantFourni(valeurs.id) ?? nouvelUuid();
        const opUuid = identifiantFourni(valeurs.op_uuid) ?? nouvelUuid();
        const stockee = courantes.get(id);
        if (stockee && stockee.op_uuid === opUuid) {
          rendues.push(stockee);
          continue;
        }
        const fusion: Fiche = {
          ...stockee,
          ...valeurs,
          id,
          op_uuid: opUuid,
          version_enregistrement: lireVersion(stockee?.version_enregistrement) + 1,
          cree_le: stockee?.cree_le ?? maintenant,
          modifie_le: maintenant,
          est_exemple:
            valeurs.est_exemple !== undefined
              ? valeurs.est_exemple === true
              : (stockee?.est_exemple ?? false),
          est_formation: formation,
        };
        const nouvelle = appliquerCalcules(module, fusion);
        courantes.set(id, nouvelle);
        aEcrire.set(id, nouvelle);
        rendues.push(nouvelle);
        if (!formation) {
          entrees.push({
            utilisateur: auteur,
            action: stockee ? 'MODIFICATION' : 'CREATION',
            cible: `${table}:${id}`,
            details: `version=${nouvelle.version_enregistrement}`,
            code: codeFiche(module, nouvelle),
            module: module.nom,
            modifications: modificationsFiche(module, stockee, nouvelle),
          });
        }
      }
      if (aEcrire.size === 0) return rendues;
      // Trois tables indépendantes : leurs demandes partent ensemble au lieu d'attendre chacune la
      // précédente ; la transaction les rend toutes ou aucune.
      await Promise.all([
        // Par tranches, pour rendre compte de l'avancement d'un gros lot ; même transaction.
        ecrireParTranches(
          tableFiches,
          [...aEcrire.values()],
          compteurAvancement(aEcrire.size, progression),
        ),
        ...(formation
          ? []
          : [leverTombstones(table, aEcrire.keys()), ajouterEntreesJournal(entrees)]),
      ]);
      return rendues;
    });
    return { ok: true, fiches };
  } catch (erreur) {
    return echec('Enregistrement non appliqué', erreur);
  }
}

/** Crée ou met à jour une fiche (voir enregistrerFiches). */
export async function enregistrerFiche(
  table: string,
  valeurs: ValeursFiche,
  auteur: string,
  formation = false,
): Promise<Resultat<{ fiche: Fiche }>> {
  const resultat = await enregistrerFiches(table, [valeurs], auteur, formation);
  return resultat.ok ? { ok: true, fiche: resultat.fiches[0]! } : resultat;
}

/**
 * Modification d'une fiche ouverte en version `versionDepart` : quand la fiche stockée est plus
 * récente (une écriture de l'équipe est passée entre-temps), rien n'est écrit et la fiche stockée
 * est rendue comme `conflit`. Lecture et écriture dans la même transaction.
 */
export async function enregistrerFicheSurVersion(
  table: string,
  valeurs: ValeursFiche & { id: string },
  auteur: string,
  versionDepart: number,
): Promise<Resultat<{ fiche: Fiche }> | { ok: false; message: string; conflit: Fiche }> {
  if (!estTableModule(table)) return refusTable(table);
  try {
    const db = base();
    const tableFiches = db.table<Fiche, string>(table);
    return await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const stockee = await tableFiches.get(valeurs.id);
      if (stockee && lireVersion(stockee.version_enregistrement) > versionDepart)
        return {
          ok: false as const,
          conflit: stockee,
          message: `Cette fiche a été modifiée entre-temps (version ${lireVersion(stockee.version_enregistrement)}) : choisissez la version à conserver.`,
        };
      return enregistrerFiche(table, valeurs, auteur);
    });
  } catch (erreur) {
    return echec('Enregistrement non appliqué', erreur);
  }
}

/**
 * Supprime des fiches d'une table de module : les fiches stockées vont à la corbeille, chaque id
 * reçoit sa pierre tombale (même s'il n'avait pas de fiche) et une entrée SUPPRESSION_GROUPEE est
 * chaînée. Rend le nombre d'ids donnés.
 */
export async function supprimerFiches(
  table: string,
  ids: readonly string[],
  auteur: string,
): Promise<Resultat<{ nb: number }>> {
  if (!estTableModule(table)) return refusTable(table);
  if (ids.length === 0) return { ok: true, nb: 0 };
  try {
    const db = base();
    const tableFiches = db.table<Fiche, string>(table);
    const module = moduleParTable(table)!;
    await db.transaction('rw', [tableFiches, db.journal, db.meta], async () => {
      const maintenant = horodatageIso();
      // La version supprimée voyage avec la pierre : une modification plus récente faite ailleurs
      // se reconnaît alors comme un conflit au lieu d'être effacée.
      const stockees = (await tableFiches.bulkGet([...ids])).filter((f) => f !== undefined);
      const versions = new Map<string, number>();
      for (const f of stockees) versions.set(String(f.id), lireVersion(f.version_enregistrement));
      // L'entrée nomme ce qui part : les codes (les dix premiers) et le module.
      const codes = stockees.map((f) => codeFiche(module, f)).filter((c) => c !== '');
      await mettreALaCorbeille(table, stockees, auteur, maintenant);
      await tableFiches.bulkDelete([...ids]);
      await noterSuppressions(table, ids, auteur, maintenant, versions);
      await ajouterEntreesJournal([
        {
          utilisateur: auteur,
          action: 'SUPPRESSION_GROUPEE',
          cible: table,
          details: `nb=${ids.length}`,
          code: codes.slice(0, 10).join(', ') + (codes.length > 10 ? ', …' : ''),
          module: module.nom,
        },
      ]);
    });
    return { ok: true, nb: ids.length };
  } catch (erreur) {
    return echec('Suppression non appliquée', erreur);
  }
}
