// Suivi d'un dossier : les fiches des modules 2 à 5 rattachées à leur demande par `code_dossier`,
// regroupées en un passage ; bilan d'argent et chronologie d'un dossier.
import { estAnnulee, estEntree, resteAPayer } from './calculs';
import { MODULES } from './catalogue';
import { dateFrDepuisJour, jourDepuisDateFr } from './jours';
import { nombreOuZero, versNombre } from './nombres';
import { normaliserRecherche } from './recherche';
import type { DefinitionModule, ValeursFiche } from './types';

/** Module des demandes : ses fiches portent le code que les autres désignent. */
export const MODULE_DEMANDES: DefinitionModule = MODULES[0]!;

/** Modules dont un champ référence désigne les demandes (dans l'ordre du catalogue). */
export const MODULES_LIES: readonly DefinitionModule[] = MODULES.filter((m) =>
  m.champs.some((c) => c.type === 'reference' && c.reference === MODULE_DEMANDES.table),
);

/** Tables lues par nom (magasin local ou tables reçues du principal). */
export type TablesDossiers = Readonly<Record<string, readonly ValeursFiche[] | undefined>>;

/**
 * Une demande et les fiches qui la désignent. Toutes les fiches liées tiennent dans un seul tableau,
 * module après module : 20 000 dossiers regroupent ainsi 100 000 fiches pour le prix d'un
 * regroupement nu, sans quatre tableaux par dossier que le ramasse-miettes devrait recopier.
 */
export class Dossier {
  /** Fiches liées de tous les modules, dans l'ordre de MODULES_LIES. */
  readonly fiches: ValeursFiche[] = [];
  /** Début dans `fiches` de chaque module déjà rencontré. */
  private readonly debuts: number[] = [];
  private decoupees: ValeursFiche[][] | undefined;

  constructor(
    readonly code: string,
    /** Première demande portant ce code ; absente pour des fiches liées à un code inconnu. */
    readonly demande: ValeursFiche | undefined,
  ) {}

  /** Ajout dans l'ordre des modules (jamais un module antérieur au dernier ajouté). */
  ajouter(module: number, fiche: ValeursFiche): void {
    while (this.debuts.length <= module) this.debuts.push(this.fiches.length);
    this.fiches.push(fiche);
  }

  /** Bornes [début, fin[ des fiches d'un module dans `fiches`, sans copie. */
  debut(module: number): number {
    return this.debuts[module] ?? this.fiches.length;
  }

  fin(module: number): number {
    return this.debuts[module + 1] ?? this.fiches.length;
  }

  /** Fiches liées, une liste par module de MODULES_LIES (découpées à la première lecture). */
  get lies(): readonly (readonly ValeursFiche[])[] {
    this.decoupees ??= MODULES_LIES.map((_, i) => this.fiches.slice(this.debut(i), this.fin(i)));
    return this.decoupees;
  }
}

export interface IndexDossiers {
  /** Par code (sans blancs autour), les dossiers qui ont une demande d'abord. */
  dossiers: Map<string, Dossier>;
  /** Codes portés par plusieurs demandes, avec toutes ces demandes. */
  doublons: Map<string, ValeursFiche[]>;
  /** Nombre de demandes. */
  nbDemandes: number;
}

/** Code dossier d'une fiche, sans blancs autour. */
export function codeDossier(fiche: ValeursFiche): string {
  const v = fiche.code_dossier;
  return typeof v === 'string' ? v.trim() : v === undefined || v === null ? '' : String(v).trim();
}

/**
 * Regroupe les fiches par code dossier. Seules les fiches du mode demandé comptent : celles de
 * formation ne se mêlent jamais aux réelles.
 */
export function indexerDossiers(tables: TablesDossiers, modeFormation = false): IndexDossiers {
  const dossiers = new Map<string, Dossier>();
  const doublons = new Map<string, ValeursFiche[]>();
  let nbDemandes = 0;
  for (const demande of tables[MODULE_DEMANDES.table] ?? []) {
    if ((demande.est_formation === true) !== modeFormation) continue;
    nbDemandes += 1;
    const code = codeDossier(demande);
    const present = dossiers.get(code);
    if (present) {
      const liste = doublons.get(code);
      if (liste) liste.push(demande);
      else doublons.set(code, [present.demande!, demande]);
      continue;
    }
    dossiers.set(code, new Dossier(code, demande));
  }
  MODULES_LIES.forEach((module, i) => {
    for (const fiche of tables[module.table] ?? []) {
      if ((fiche.est_formation === true) !== modeFormation) continue;
      const code = codeDossier(fiche);
      let dossier = dossiers.get(code);
      if (!dossier) {
        dossier = new Dossier(code, undefined);
        dossiers.set(code, dossier);
      }
      dossier.ajouter(i, fiche);
    }
  });
  return { dossiers, doublons, nbDemandes };
}

// Dernier index par source (principal réel, formation, collaborateur) : recalculé seulement quand
// l'une des tables lues n'est plus le même tableau, c'est-à-dire quand la table a changé.
const memo = new Map<
  string,
  { tables: (readonly ValeursFiche[] | undefined)[]; index: IndexDossiers }
>();

const TABLES_SUIVIES = [MODULE_DEMANDES, ...MODULES_LIES].map((m) => m.table);

export function indexDossiersMemorise(
  source: string,
  tables: TablesDossiers,
  modeFormation = false,
): IndexDossiers {
  const lues = TABLES_SUIVIES.map((t) => tables[t]);
  const connu = memo.get(source);
  if (connu?.tables.every((t, i) => t === lues[i])) return connu.index;
  const index = indexerDossiers(tables, modeFormation);
  memo.set(source, { tables: lues, index });
  return index;
}

export interface CompteLies {
  moduleId: string;
  nom: string;
  nombre: number;
}

/**
 * Fiches qui désignent ces codes, par module (seulement les modules qui en ont) : ce que la
 * suppression de demandes doit annoncer avant de confirmer.
 */
export function compterFichesLiees(index: IndexDossiers, codes: readonly string[]): CompteLies[] {
  const dossiers = [...new Set(codes.map((c) => c.trim()))].flatMap((c) => {
    const dossier = index.dossiers.get(c);
    return dossier ? [dossier] : [];
  });
  return MODULES_LIES.flatMap((m, i) => {
    let nombre = 0;
    for (const d of dossiers) nombre += d.fin(i) - d.debut(i);
    return nombre > 0 ? [{ moduleId: m.id, nom: m.nomCourt ?? m.nom, nombre }] : [];
  });
}

export interface BilanDossier {
  /** Modules 1 à 4 : attendu, versé et reste (fiches annulées exclues). */
  attendu: number;
  verse: number;
  reste: number;
  /** Module 5 : entrées, sorties et solde. */
  entrees: number;
  sorties: number;
  solde: number;
}

function estModuleBudget(m: DefinitionModule): boolean {
  return m.champs.some((c) => c.cle === 'type_mouvement');
}

export function bilanDossier(dossier: Dossier): BilanDossier {
  const bilan: BilanDossier = { attendu: 0, verse: 0, reste: 0, entrees: 0, sorties: 0, solde: 0 };
  const reglement = (f: ValeursFiche) => {
    if (estAnnulee(f)) return;
    bilan.attendu += nombreOuZero(f.montant_attendu);
    bilan.verse += nombreOuZero(f.montant_verse);
    bilan.reste += resteAPayer(f);
  };
  if (dossier.demande) reglement(dossier.demande);
  MODULES_LIES.forEach((m, i) => {
    for (const f of dossier.lies[i]!) {
      if (!estModuleBudget(m)) reglement(f);
      else if (!estAnnulee(f)) {
        if (estEntree(f)) bilan.entrees += nombreOuZero(f.montant_mvt);
        else bilan.sorties += nombreOuZero(f.montant_mvt);
      }
    }
  });
  bilan.solde = bilan.entrees - bilan.sorties;
  return bilan;
}

export interface EvenementChronologie {
  jour: number;
  /** Date JJ/MM/AAAA telle que saisie. */
  date: string;
  libelle: string;
  /** Fiche d'où vient l'événement (absente pour le retour, calculé). */
  table: string;
  fiche: ValeursFiche;
}

/** Retour du séjour : départ + durée ; undefined quand l'un des deux ne se lit pas. */
export function jourRetour(
  demande: ValeursFiche,
  depart: number | undefined = jourDepuisDateFr(demande.date_depart),
): number | undefined {
  const duree = versNombre(demande.duree_jours);
  if (depart === undefined || !Number.isFinite(duree)) return undefined;
  return depart + Math.trunc(duree);
}

// Dates de chaque module portées sur la chronologie, avec ce qui les nomme.
const DATES_CHRONOLOGIE: Readonly<
  Record<string, { cle: string; libelle: (f: ValeursFiche) => string }[]>
> = {
  demandes_visa: [
    { cle: 'date_depart', libelle: () => 'Départ' },
    { cle: 'expiration_passeport', libelle: () => 'Expiration passeport' },
  ],
  pieces_antirefus: [
    {
      cle: 'date_validite',
      libelle: (f) => `Fin de validité — ${String(f.intitule_piece ?? f.code_piece ?? '')}`,
    },
  ],
  rdv_biometrie: [
    {
      cle: 'date_rdv',
      libelle: (f) => `Rendez-vous ${String(f.type_rdv ?? '')} — ${String(f.centre_heure ?? '')}`,
    },
  ],
  depart_logistique: [
    {
      cle: 'date_prestation',
      libelle: (f) => `${String(f.volet_depart ?? '')} — ${String(f.prestataire_nom ?? '')}`,
    },
  ],
  budget_visa: [
    {
      cle: 'date_mvt',
      libelle: (f) => `${String(f.type_mouvement ?? '')} — ${String(f.designation ?? '')}`,
    },
  ],
};

/** Événements datés du dossier (dates illisibles ignorées), du plus ancien au plus récent. */
export function chronologieDossier(dossier: Dossier): EvenementChronologie[] {
  const evenements: EvenementChronologie[] = [];
  const ajouter = (table: string, fiche: ValeursFiche) => {
    for (const d of DATES_CHRONOLOGIE[table] ?? []) {
      const jour = jourDepuisDateFr(fiche[d.cle]);
      if (jour !== undefined)
        evenements.push({
          jour,
          date: String(fiche[d.cle]),
          libelle: d.libelle(fiche),
          table,
          fiche,
        });
    }
  };
  const demande = dossier.demande;
  if (demande) {
    ajouter(MODULE_DEMANDES.table, demande);
    const retour = jourRetour(demande);
    if (retour !== undefined)
      evenements.push({
        jour: retour,
        date: dateFrDepuisJour(retour),
        libelle: 'Retour prévu',
        table: MODULE_DEMANDES.table,
        fiche: demande,
      });
  }
  MODULES_LIES.forEach((m, i) => {
    for (const f of dossier.lies[i]!) ajouter(m.table, f);
  });
  return evenements.sort((a, b) => a.jour - b.jour);
}

const CHAMPS_RECHERCHE = [
  'code_dossier',
  'nom_demandeur',
  'numero_passeport',
  'destination_consulat',
];

/**
 * Dossiers dont la demande contient le texte (code, demandeur, n° de passeport, destination) ou dont
 * le téléphone contient les chiffres tapés ; au plus `max`, dans l'ordre de l'index.
 */
export function chercherDossiers(index: IndexDossiers, texte: string, max = 20): Dossier[] {
  const requete = normaliserRecherche(texte.trim());
  if (requete === '') return [];
  const chiffres = /^[\d\s+]+$/.test(requete) ? requete.replace(/\D/g, '') : '';
  const trouves: Dossier[] = [];
  for (const dossier of index.dossiers.values()) {
    const d = dossier.demande;
    if (!d) continue;
    const correspond =
      CHAMPS_RECHERCHE.some((cle) => normaliserRecherche(String(d[cle] ?? '')).includes(requete)) ||
      (chiffres.length >= 3 &&
        String(d.telephone_demandeur ?? '')
          .replace(/\D/g, '')
          .includes(chiffres));
    if (correspond) {
      trouves.push(dossier);
      if (trouves.length >= max) break;
    }
  }
  return trouves;
}
