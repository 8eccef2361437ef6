// Sauvegardes planifiées : réglage de l'appareil (dossier, fréquence, nombre gardé), échéance
// d'après le journal, et exécution : même format chiffré, écriture par l'hôte dans le dossier
// choisi, anciennes sauvegardes retirées, résultat journalisé (réussite comme échec).
import { lirePreferenceJson, ecrirePreferenceJson } from '../core/plateforme/preferences';
import type { ResultatFichier } from '../core/hote';
import { texteErreur, type Resultat } from '../core/resultat';
import type { Structure } from '../core/structure';
import { base } from '../store/base';
import { ajouterJournal } from '../store/journal';
import { exporterSauvegarde, MARQUE_PLANIFIEE } from './sauvegarde';

export type FrequenceSauvegarde = 'fermeture' | 'jour' | 'semaine';

export const LIBELLES_FREQUENCE: Record<FrequenceSauvegarde, string> = {
  fermeture: 'À la fermeture',
  jour: 'Chaque jour',
  semaine: 'Chaque semaine',
};

export interface ReglagePlanification {
  active: boolean;
  dossier: string;
  frequence: FrequenceSauvegarde;
  garder: number;
}

/** Bornes du nombre de sauvegardes gardées (celles de l'hôte). */
export const BORNES_GARDER = { min: 1, max: 366 } as const;

export const REGLAGE_PLANIFICATION_DEFAUT: ReglagePlanification = {
  active: false,
  dossier: '',
  frequence: 'jour',
  garder: 7,
};

const CLE_REGLAGE = 'tolvex-sauvegarde-planifiee-v1';
const JOUR_MS = 86_400_000;
const PERIODES_MS: Record<Exclude<FrequenceSauvegarde, 'fermeture'>, number> = {
  jour: JOUR_MS,
  semaine: 7 * JOUR_MS,
};
/** Après un échec (support débranché…), nouvel essai au plus tôt une heure plus tard. */
export const DELAI_NOUVEL_ESSAI_MS = 3_600_000;

export function lireReglagePlanification(): ReglagePlanification {
  const lu = lirePreferenceJson(CLE_REGLAGE);
  if (typeof lu !== 'object' || lu === null) return REGLAGE_PLANIFICATION_DEFAUT;
  const r = lu as Record<string, unknown>;
  const garder = Number(r.garder);
  return {
    active: r.active === true,
    dossier: typeof r.dossier === 'string' ? r.dossier : '',
    frequence:
      typeof r.frequence === 'string' && r.frequence in LIBELLES_FREQUENCE
        ? (r.frequence as FrequenceSauvegarde)
        : REGLAGE_PLANIFICATION_DEFAUT.frequence,
    garder: Number.isInteger(garder)
      ? Math.min(BORNES_GARDER.max, Math.max(BORNES_GARDER.min, garder))
      : REGLAGE_PLANIFICATION_DEFAUT.garder,
  };
}

export function ecrireReglagePlanification(reglage: ReglagePlanification): void {
  ecrirePreferenceJson(CLE_REGLAGE, reglage);
}

/** Dernière sauvegarde planifiée réussie, lue dans le journal : l'instant porté par le nom du
 *  fichier (celui de l'horloge qui l'a lancée), sinon l'heure de l'entrée. */
export async function lireDernierePlanifiee(): Promise<Date | null> {
  const entrees = await base().journal.where('action').equals('EXPORT_SAUVEGARDE').toArray();
  const dates = entrees
    .filter((e) => e.details.split(';').includes(MARQUE_PLANIFIEE))
    .map((e) => Number(/-(\d+)\.tolvex\.json$/.exec(e.cible)?.[1] ?? Date.parse(e.horodatage)));
  return dates.length > 0 ? new Date(Math.max(...dates)) : null;
}

/** Sauvegarde quotidienne ou hebdomadaire en place ; celle « à la fermeture » ne part pas d'ici. */
const periodique = (
  reglage: ReglagePlanification,
): reglage is ReglagePlanification & { frequence: 'jour' | 'semaine' } =>
  reglage.active && reglage.dossier !== '' && reglage.frequence !== 'fermeture';

/** Une sauvegarde quotidienne ou hebdomadaire est due ; celle « à la fermeture » ne l'est jamais ici. */
export function sauvegardeDue(
  reglage: ReglagePlanification,
  derniereReussie: Date | null,
  dernierEssai: Date | null,
  maintenant: Date,
): boolean {
  if (!periodique(reglage)) return false;
  if (dernierEssai && maintenant.getTime() - dernierEssai.getTime() < DELAI_NOUVEL_ESSAI_MS)
    return false;
  return (
    !derniereReussie ||
    maintenant.getTime() - derniereReussie.getTime() >= PERIODES_MS[reglage.frequence]
  );
}

/** Ce qui touche à l'hôte et à l'horloge, remplacé dans les essais. */
export interface AccesPlanification {
  maintenant: () => Date;
  ecrire: (dossier: string, nom: string, parties: Uint8Array[]) => Promise<ResultatFichier>;
  tourner: (dossier: string, garder: number) => Promise<string[]>;
}

export interface TravailPlanifie {
  reglage: ReglagePlanification;
  phrase: string;
  structure: Structure;
  auteur: string;
}

/** Écrit une sauvegarde dans le dossier choisi puis retire les plus anciennes ; l'échec est
 *  journalisé (ECHEC_SAUVEGARDE) et rendu, jamais présenté comme une réussite. */
export async function executerSauvegardePlanifiee(
  travail: TravailPlanifie,
  acces: AccesPlanification,
): Promise<Resultat<{ message: string }>> {
  const { reglage, auteur } = travail;
  try {
    const r = await exporterSauvegarde(travail.phrase, travail.structure, {
      auteur,
      instant: acces.maintenant(),
      planifiee: true,
      ecrire: (nom, parties) => acces.ecrire(reglage.dossier, nom, parties),
    });
    if (!r.ok) throw new Error(r.message);
    // La nouvelle sauvegarde est écrite : un retrait manqué ne la rend pas fausse, il est dit.
    let retrait = '';
    try {
      const retirees = await acces.tourner(reglage.dossier, reglage.garder);
      if (retirees.length > 0)
        retrait = ` ${retirees.length} ancienne(s) sauvegarde(s) retirée(s).`;
    } catch (erreur) {
      retrait = ` Anciennes sauvegardes non retirées : ${texteErreur(erreur)}.`;
    }
    return { ok: true, message: `Sauvegarde planifiée enregistrée : ${r.chemin}.${retrait}` };
  } catch (erreur) {
    const message = `Échec de la sauvegarde planifiée : ${texteErreur(erreur) || 'erreur inconnue'}`;
    await ajouterJournal(auteur, 'ECHEC_SAUVEGARDE', reglage.dossier, message).catch(
      () => undefined,
    );
    return { ok: false, message };
  }
}

/** Lance la sauvegarde quand elle est due, une à la fois ; null quand rien n'était à faire. */
export class PlanificateurSauvegarde {
  private dernierEssai: Date | null = null;
  private enCours = false;

  constructor(private readonly acces: AccesPlanification) {}

  async tic(travail: TravailPlanifie): Promise<Resultat<{ message: string }> | null> {
    // Sans sauvegarde périodique, le journal n'est pas relu à chaque minute.
    if (this.enCours || !periodique(travail.reglage)) return null;
    this.enCours = true;
    try {
      const maintenant = this.acces.maintenant();
      const due = sauvegardeDue(
        travail.reglage,
        await lireDernierePlanifiee(),
        this.dernierEssai,
        maintenant,
      );
      if (!due) return null;
      this.dernierEssai = maintenant;
      return await executerSauvegardePlanifiee(travail, this.acces);
    } finally {
      this.enCours = false;
    }
  }
}
