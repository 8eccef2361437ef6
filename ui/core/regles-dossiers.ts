// Contrôles de cohérence d'un dossier visa, en une seule table : chaque règle a son id, son titre
// court (le même partout où elle s'affiche) et son contrôle, qui émet des constats datés et nommés.
// Une date illisible rend la règle muette pour cette fiche : jamais de fausse alerte.
import { estAnnulee, estEntree, resteAPayer } from './calculs';
import { premiereColonne } from './catalogue';
import { dateDuJour } from './dates';
import {
  type Dossier,
  type IndexDossiers,
  jourRetour,
  MODULE_DEMANDES,
  MODULES_LIES,
} from './dossiers';
import { ajouterMois, dateFrDepuisJour, jourDepuisDateFr } from './jours';
import { formaterCompte, nombreOuZero, versNombre } from './nombres';
import type { DefinitionModule, ValeursFiche } from './types';

export type Severite = 'Bloquant' | 'Attention' | 'Info';

export const RANG_SEVERITE: Readonly<Record<Severite, number>> = {
  Bloquant: 0,
  Attention: 1,
  Info: 2,
};

export interface Constat {
  regle: string;
  severite: Severite;
  titre: string;
  message: string;
  /** Code du dossier concerné. */
  code: string;
  /** Fiche en cause et sa table, quand le constat porte sur une fiche. */
  table?: string;
  fiche?: ValeursFiche;
}

const [PIECES, RDV, DEPART, BUDGET] = [
  'pieces_antirefus',
  'rdv_biometrie',
  'depart_logistique',
  'budget_visa',
].map((table) => MODULES_LIES.findIndex((m) => m.table === table)) as [
  number,
  number,
  number,
  number,
];

/** Modules liés qui portent un règlement (attendu, versé, reste). */
const REGLEMENTS = [PIECES, RDV, DEPART] as const;

const BLOC_PASSEPORT = 'Passeport (> 6 mois) & Photos';
const BLOC_ASSURANCE = 'Assurance voyage (30 000 €)';
const VOLET_ASSURANCE = 'Assurance santé / rapatriement';
const VOLET_BILLET = "Réservation billet d'avion A/R";
const RDV_DEPOT = 'Biométrie & dépôt TLScontact / VFS';
const RDV_ENTRETIEN = 'Entretien consulaire (Ambassade)';
const RDV_DEPOT_COMPLEMENT = 'Dépôt pièce complémentaire';

// Date qui situe une fiche de chaque module lié (validité, rendez-vous, prestation, mouvement).
const CLE_DATE: readonly string[] = MODULES_LIES.map(
  (m) =>
    (
      ({
        pieces_antirefus: 'date_validite',
        rdv_biometrie: 'date_rdv',
        depart_logistique: 'date_prestation',
        budget_visa: 'date_mvt',
      }) as Record<string, string>
    )[m.table] ?? '',
);

const NON_LUE = Number.NaN;
const ILLISIBLE = Number.POSITIVE_INFINITY;

/**
 * Ce qu'un contrôle sait du dossier en cours : ses fiches, ses dates lues une fois chacune, le jour
 * courant. Un seul contexte sert tout un passage (rien d'alloué par dossier) : un message différé ne
 * lit donc jamais le contexte, seulement les valeurs qu'il a copiées.
 */
export class ContexteDossier {
  dossier!: Dossier;
  demande: ValeursFiche | undefined;
  /** Toutes les fiches liées ; celles du module m sont entre debut[m] et fin[m] (exclue). */
  fiches: readonly ValeursFiche[] = [];
  readonly debut: number[] = MODULES_LIES.map(() => 0);
  readonly fin: number[] = MODULES_LIES.map(() => 0);
  depart: number | undefined;
  retour: number | undefined;
  expiration: number | undefined;
  private jours = new Float64Array(16);

  constructor(readonly aujourdhui: number) {}

  preparer(dossier: Dossier): void {
    this.dossier = dossier;
    const demande = dossier.demande;
    this.demande = demande;
    this.fiches = dossier.fiches;
    for (let m = 0; m < this.debut.length; m++) {
      this.debut[m] = dossier.debut(m);
      this.fin[m] = dossier.fin(m);
    }
    if (this.jours.length < dossier.fiches.length)
      this.jours = new Float64Array(dossier.fiches.length * 2);
    this.jours.fill(NON_LUE, 0, dossier.fiches.length);
    this.depart = demande && jourDepuisDateFr(demande.date_depart);
    this.retour = demande && jourRetour(demande, this.depart);
    this.expiration = demande && jourDepuisDateFr(demande.expiration_passeport);
  }

  /** Date de la fiche k (du module m), lue à la première demande. */
  jour(m: number, k: number): number | undefined {
    let j = this.jours[k]!;
    if (Number.isNaN(j)) {
      j = jourDepuisDateFr(this.fiches[k]![CLE_DATE[m]!]) ?? ILLISIBLE;
      this.jours[k] = j;
    }
    return j === ILLISIBLE ? undefined : j;
  }
}

/** Contexte d'un dossier qui a sa demande : celui que reçoivent les règles. */
type ContexteDemande = ContexteDossier & { demande: ValeursFiche };

const aDemande = (c: ContexteDossier): c is ContexteDemande => c.demande !== undefined;

/** Le message n'est écrit qu'à la lecture : un passage sur 20 000 dossiers en émet des dizaines de
 * milliers que personne ne lira tous. */
type Emettre = (
  severite: Severite,
  message: () => string,
  table?: string,
  fiche?: ValeursFiche,
) => void;

export interface Regle {
  id: string;
  titre: string;
  /** Gravités que la règle peut donner : un passage qui n'en retient aucune la saute. */
  severites: readonly Severite[];
  /** Contrôle d'un dossier qui a sa demande. */
  verifier: (c: ContexteDemande, emettre: Emettre) => void;
}

const d = dateFrDepuisJour;

function nomFiche(module: DefinitionModule, fiche: ValeursFiche): string {
  const v = fiche[premiereColonne(module)];
  return v === undefined || v === null || String(v) === ''
    ? String(fiche.id ?? '').slice(0, 8)
    : String(v);
}

const nomPiece = (f: ValeursFiche) => nomFiche(MODULES_LIES[PIECES]!, f);
const nomRdv = (f: ValeursFiche) => nomFiche(MODULES_LIES[RDV]!, f);
const nomDepart = (f: ValeursFiche) => nomFiche(MODULES_LIES[DEPART]!, f);

// Six mois font au plus 184 jours : au-delà, inutile de calculer les dates exactes.
const MAX_JOURS_SIX_MOIS = 184;

/** Validité d'un passeport (date de fin) contre le retour : 3 mois au moins, 6 conseillés. */
function validitePasseport(
  c: ContexteDemande,
  fin: number | undefined,
  quoi: (f: ValeursFiche) => string,
  emettre: Emettre,
  table: string,
  fiche: ValeursFiche,
): void {
  const retour = c.retour;
  if (fin === undefined || retour === undefined || fin >= retour + MAX_JOURS_SIX_MOIS) return;
  const six = ajouterMois(retour, 6);
  if (fin >= six) return;
  const trois = ajouterMois(retour, 3);
  if (fin < trois)
    emettre(
      'Bloquant',
      () =>
        `${quoi(fiche)} expire le ${d(fin)}, moins de 3 mois après le retour du ${d(retour)} (il faut au moins le ${d(trois)}).`,
      table,
      fiche,
    );
  else
    emettre(
      'Attention',
      () =>
        `${quoi(fiche)} expire le ${d(fin)}, entre 3 et 6 mois après le retour du ${d(retour)} (6 mois conseillés : ${d(six)}).`,
      table,
      fiche,
    );
}

const nomPasseport = (f: ValeursFiche) => `Le passeport ${texte(f.numero_passeport)}`.trimEnd();
const nomRendezVous = (r: ValeursFiche, jour: number) =>
  `Le rendez-vous ${nomRdv(r)} (${texte(r.type_rdv)}) du ${d(jour)}`;
const nomPiecePasseport = (f: ValeursFiche) => `La pièce passeport ${nomPiece(f)}`;

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

export const REGLES: readonly Regle[] = [
  {
    id: 'passeport-validite',
    titre: 'Passeport insuffisamment valide',
    severites: ['Bloquant', 'Attention'],
    verifier: (c, emettre) => {
      const dem = c.demande;
      validitePasseport(c, c.expiration, nomPasseport, emettre, MODULE_DEMANDES.table, dem);
      if (c.retour === undefined) return;
      for (let k = c.debut[PIECES]!; k < c.fin[PIECES]!; k++) {
        const p = c.fiches[k]!;
        if (p.bloc_consulaire !== BLOC_PASSEPORT) continue;
        validitePasseport(
          c,
          c.jour(PIECES, k),
          nomPiecePasseport,
          emettre,
          MODULES_LIES[PIECES]!.table,
          p,
        );
      }
    },
  },
  {
    id: 'assurance-sejour',
    titre: 'Assurance ne couvrant pas le séjour',
    severites: ['Bloquant'],
    verifier: (c, emettre) => {
      const retour = c.retour;
      if (retour !== undefined)
        for (let k = c.debut[PIECES]!; k < c.fin[PIECES]!; k++) {
          const p = c.fiches[k]!;
          if (p.bloc_consulaire !== BLOC_ASSURANCE) continue;
          const fin = c.jour(PIECES, k);
          if (fin !== undefined && fin < retour)
            emettre(
              'Bloquant',
              () =>
                `L'assurance ${nomPiece(p)} finit le ${d(fin)}, avant le retour du ${d(retour)}.`,
              MODULES_LIES[PIECES]!.table,
              p,
            );
        }
      const depart = c.depart;
      if (depart !== undefined)
        for (let k = c.debut[DEPART]!; k < c.fin[DEPART]!; k++) {
          const f = c.fiches[k]!;
          if (f.volet_depart !== VOLET_ASSURANCE) continue;
          const effet = c.jour(DEPART, k);
          if (effet !== undefined && effet > depart)
            emettre(
              'Bloquant',
              () =>
                `L'assurance ${nomDepart(f)} prend effet le ${d(effet)}, après le départ du ${d(depart)}.`,
              MODULES_LIES[DEPART]!.table,
              f,
            );
        }
    },
  },
  {
    id: 'rdv-apres-depart',
    titre: 'Rendez-vous après le départ',
    severites: ['Bloquant', 'Attention'],
    verifier: (c, emettre) => {
      const depart = c.depart;
      if (depart === undefined) return;
      for (let k = c.debut[RDV]!; k < c.fin[RDV]!; k++) {
        const r = c.fiches[k]!;
        if (r.type_rdv !== RDV_DEPOT && r.type_rdv !== RDV_ENTRETIEN) continue;
        const jour = c.jour(RDV, k);
        if (jour === undefined || depart - jour >= 15) continue;
        if (jour >= depart)
          emettre(
            'Bloquant',
            () => `${nomRendezVous(r, jour)} tombe le jour du départ du ${d(depart)} ou après.`,
            MODULES_LIES[RDV]!.table,
            r,
          );
        else
          emettre(
            'Attention',
            () => `${nomRendezVous(r, jour)} est à moins de 15 jours du départ du ${d(depart)}.`,
            MODULES_LIES[RDV]!.table,
            r,
          );
      }
    },
  },
  {
    id: 'vol-depart',
    titre: 'Date du vol différente du départ',
    severites: ['Attention'],
    verifier: (c, emettre) => {
      const depart = c.depart;
      if (depart === undefined) return;
      for (let k = c.debut[DEPART]!; k < c.fin[DEPART]!; k++) {
        const f = c.fiches[k]!;
        if (f.volet_depart !== VOLET_BILLET) continue;
        const vol = c.jour(DEPART, k);
        if (vol !== undefined && vol !== depart)
          emettre(
            'Attention',
            () =>
              `Le vol ${nomDepart(f)} est daté du ${d(vol)}, le départ du dossier du ${d(depart)}.`,
            MODULES_LIES[DEPART]!.table,
            f,
          );
      }
    },
  },
  {
    id: 'piece-critique',
    titre: 'Pièce critique manquante avant rendez-vous',
    severites: ['Bloquant', 'Attention'],
    verifier: (c, emettre) => {
      let depot: ValeursFiche | undefined;
      let jourDepot = 0;
      let chercher = true;
      for (let k = c.debut[PIECES]!; k < c.fin[PIECES]!; k++) {
        const p = c.fiches[k]!;
        const critique = p.statut === 'Manquant critique';
        if (!critique && p.controle_conformite !== 'À corriger avant RDV') continue;
        // Le dépôt le plus proche n'est cherché qu'au premier constat du dossier.
        if (chercher) {
          chercher = false;
          for (let j = c.debut[RDV]!; j < c.fin[RDV]!; j++) {
            const r = c.fiches[j]!;
            if (r.type_rdv !== RDV_DEPOT && r.type_rdv !== RDV_DEPOT_COMPLEMENT) continue;
            const jour = c.jour(RDV, j);
            if (jour !== undefined && jour >= c.aujourdhui && jour - c.aujourdhui <= 7)
              if (!depot || jour < jourDepot) {
                depot = r;
                jourDepot = jour;
              }
          }
        }
        const rdv = depot;
        const jour = jourDepot;
        const quoi = () =>
          `La pièce ${nomPiece(p)} (${texte(p.bloc_consulaire)}) est ${critique ? 'manquante (critique)' : 'à corriger avant RDV'}`;
        emettre(
          rdv ? 'Bloquant' : 'Attention',
          () => (rdv ? `${quoi()} ; dépôt ${nomRdv(rdv)} le ${d(jour)}.` : `${quoi()}.`),
          MODULES_LIES[PIECES]!.table,
          p,
        );
      }
    },
  },
  {
    id: 'billet-avant-visa',
    titre: 'Billet émis avant le visa',
    severites: ['Attention'],
    verifier: (c, emettre) => {
      const statut = c.demande.statut;
      if (statut === 'Visa accordé') return;
      for (let k = c.debut[DEPART]!; k < c.fin[DEPART]!; k++) {
        const f = c.fiches[k]!;
        if (f.volet_depart !== VOLET_BILLET || f.statut !== 'Confirmé / Émis') continue;
        emettre(
          'Attention',
          () => `Le billet ${nomDepart(f)} est émis alors que le dossier est « ${texte(statut)} ».`,
          MODULES_LIES[DEPART]!.table,
          f,
        );
      }
    },
  },
  {
    id: 'impaye-depart',
    titre: 'Impayé avant départ',
    severites: ['Attention'],
    verifier: (c, emettre) => {
      const depart = c.depart;
      if (depart === undefined || depart < c.aujourdhui || depart - c.aujourdhui > 14) return;
      let total = resteAPayer(c.demande);
      for (const m of REGLEMENTS)
        for (let k = c.debut[m]!; k < c.fin[m]!; k++) total += resteAPayer(c.fiches[k]!);
      if (total <= 0) return;
      const { demande, fiches, debut, fin } = c;
      const bornes = REGLEMENTS.map((m) => [m, debut[m]!, fin[m]!] as const);
      emettre('Attention', () => {
        const noms: string[] = [];
        const nommer = (module: DefinitionModule, f: ValeursFiche) => {
          if (resteAPayer(f) > 0) noms.push(nomFiche(module, f));
        };
        nommer(MODULE_DEMANDES, demande);
        for (const [m, de, a] of bornes)
          for (let k = de; k < a; k++) nommer(MODULES_LIES[m]!, fiches[k]!);
        return `Reste ${formaterCompte(total)} à payer (${noms.join(', ')}) ; départ le ${d(depart)}.`;
      });
    },
  },
  {
    id: 'bloc-sans-piece',
    titre: 'Bloc consulaire sans pièce',
    severites: ['Info'],
    verifier: (c, emettre) => {
      let presents = 0;
      for (let k = c.debut[PIECES]!; k < c.fin[PIECES]!; k++)
        presents |= BIT_BLOC.get(c.fiches[k]!.bloc_consulaire) ?? 0;
      if (presents === TOUS_BLOCS) return;
      emettre(
        'Info',
        () => `Aucune pièce pour : ${BLOCS.filter((_, i) => !(presents & (1 << i))).join(' ; ')}.`,
      );
    },
  },
  {
    id: 'budget-negatif',
    titre: 'Budget du dossier négatif',
    severites: ['Attention'],
    verifier: (c, emettre) => {
      let solde = 0;
      let nb = 0;
      for (let k = c.debut[BUDGET]!; k < c.fin[BUDGET]!; k++) {
        const f = c.fiches[k]!;
        if (estAnnulee(f)) continue;
        nb += 1;
        const montant = nombreOuZero(f.montant_mvt);
        solde += estEntree(f) ? montant : -montant;
      }
      if (nb > 0 && solde < 0)
        emettre(
          'Attention',
          () =>
            `Le budget du dossier est de ${formaterCompte(solde)} (sorties au-delà des entrées).`,
        );
    },
  },
  {
    id: 'regle-au-dela',
    titre: 'Réglé au-delà du dû',
    severites: ['Attention'],
    verifier: (c, emettre) => {
      const controler = (module: DefinitionModule, f: ValeursFiche) => {
        const verse = versNombre(f.montant_verse);
        const attendu = versNombre(f.montant_attendu);
        if (Number.isFinite(verse) && Number.isFinite(attendu) && verse > attendu)
          emettre(
            'Attention',
            () =>
              `${module.objetCentral} ${nomFiche(module, f)} : ${formaterCompte(verse)} versés pour ${formaterCompte(attendu)} dus.`,
            module.table,
            f,
          );
      };
      controler(MODULE_DEMANDES, c.demande);
      for (const m of REGLEMENTS)
        for (let k = c.debut[m]!; k < c.fin[m]!; k++) controler(MODULES_LIES[m]!, c.fiches[k]!);
    },
  },
];

/** Les six blocs consulaires qu'un dossier doit couvrir, dans l'ordre du catalogue. */
export const BLOCS: readonly string[] = (() => {
  const champ = MODULES_LIES[PIECES]!.champs.find((c) => c.cle === 'bloc_consulaire');
  return champ && 'options' in champ ? champ.options : [];
})();
const BIT_BLOC = new Map<unknown, number>(BLOCS.map((b, i) => [b, 1 << i]));
const TOUS_BLOCS = (1 << BLOCS.length) - 1;

/** Règles qui portent sur l'ensemble des dossiers plutôt que sur un seul. */
export const REGLES_GLOBALES = {
  introuvable: { id: 'dossier-introuvable', titre: 'Dossier introuvable' },
  doublon: { id: 'code-double', titre: 'Code dossier en double' },
} as const;

/** Jour courant en numéro de jour (date locale, comme `dateDuJour`). */
export function jourCourant(aujourdhui: string = dateDuJour()): number {
  return jourDepuisDateFr(aujourdhui) ?? 0;
}

/** Constats qu'un passage construit ; les autres ne sont même pas cherchés quand une règle n'en
 * donnerait aucun de retenu. */
export type Retenir = (regle: string, severite: Severite) => boolean;

const toutRetenir: Retenir = () => true;

/** Constat dont le message s'écrit à la première lecture. */
class ConstatDiffere implements Constat {
  private ecrit: string | undefined;
  constructor(
    readonly regle: string,
    readonly severite: Severite,
    readonly titre: string,
    readonly code: string,
    private readonly ecrire: () => string,
    readonly table?: string,
    readonly fiche?: ValeursFiche,
  ) {}
  get message(): string {
    this.ecrit ??= this.ecrire();
    return this.ecrit;
  }
}

/**
 * Un passage des règles : contexte, règles actives et émetteur partagés par tous les dossiers.
 * `parDossier` voit chaque dossier avec ses dates déjà lues (le cockpit y prend ses échéances).
 */
function passage(
  aujourdhui: number,
  recevoir: (c: Constat) => void,
  retenir: Retenir,
  parDossier?: (c: ContexteDossier) => void,
): (dossier: Dossier, index?: IndexDossiers) => void {
  const actives = REGLES.filter((r) => r.severites.some((s) => retenir(r.id, s)));
  const introuvable = retenir(REGLES_GLOBALES.introuvable.id, 'Attention');
  const doublon = retenir(REGLES_GLOBALES.doublon.id, 'Bloquant');
  const contexte = new ContexteDossier(aujourdhui);
  let regle = REGLES[0]!;
  let code = '';
  const emettre: Emettre = (severite, message, table, fiche) => {
    if (retenir(regle.id, severite))
      recevoir(new ConstatDiffere(regle.id, severite, regle.titre, code, message, table, fiche));
  };
  return (dossier, index) => {
    code = dossier.code;
    contexte.preparer(dossier);
    if (aDemande(contexte)) {
      const doublons = doublon ? index?.doublons.get(code) : undefined;
      if (doublons)
        recevoir({
          regle: REGLES_GLOBALES.doublon.id,
          severite: 'Bloquant',
          titre: REGLES_GLOBALES.doublon.titre,
          message: `${formaterCompte(doublons.length)} demandes portent le code « ${code} » (${doublons
            .map((f) => texte(f.destination_consulat) || texte(f.numero_formulaire))
            .join(' ; ')}).`,
          code,
          table: MODULE_DEMANDES.table,
          fiche: contexte.demande,
        });
      for (regle of actives) regle.verifier(contexte, emettre);
    } else if (introuvable)
      MODULES_LIES.forEach((m, i) => {
        for (const f of dossier.lies[i]!)
          recevoir({
            regle: REGLES_GLOBALES.introuvable.id,
            severite: 'Attention',
            titre: REGLES_GLOBALES.introuvable.titre,
            message: `${m.objetCentral} ${nomFiche(m, f)} renvoie au dossier « ${code} », qu'aucune demande ne porte.`,
            code,
            table: m.table,
            fiche: f,
          });
      });
    parDossier?.(contexte);
  };
}

/** Constats d'un dossier (avec sa demande), les plus graves d'abord. */
export function verifierDossier(
  dossier: Dossier,
  aujourdhui: number,
  index?: IndexDossiers,
): Constat[] {
  const constats: Constat[] = [];
  passage(aujourdhui, (c) => constats.push(c), toutRetenir)(dossier, index);
  return trierConstats(constats);
}

/** Les plus graves d'abord ; à gravité égale, l'ordre d'émission. */
export function trierConstats(constats: Constat[]): Constat[] {
  return constats.sort((a, b) => RANG_SEVERITE[a.severite] - RANG_SEVERITE[b.severite]);
}

/**
 * Passe les règles sur tous les dossiers de l'index et remet chaque constat retenu à `recevoir`,
 * dossier par dossier, dans l'ordre des règles ; puis montre le dossier à `parDossier`.
 */
export function parcourirConstats(
  index: IndexDossiers,
  aujourdhui: number,
  recevoir: (c: Constat) => void,
  retenir: Retenir = toutRetenir,
  parDossier?: (c: ContexteDossier) => void,
): void {
  const verifier = passage(aujourdhui, recevoir, retenir, parDossier);
  for (const dossier of index.dossiers.values()) verifier(dossier, index);
}

/** Constats de tous les dossiers de l'index, les plus graves d'abord (par paquets, sans tri). */
export function verifierDossiers(index: IndexDossiers, aujourdhui: number): Constat[] {
  const paquets: Constat[][] = [[], [], []];
  parcourirConstats(index, aujourdhui, (c) => paquets[RANG_SEVERITE[c.severite]]!.push(c));
  return paquets.flat();
}
