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

const BLOC_PASSEPORT = 'Passeport (> 6 mois) & Photos';
const BLOC_ASSURANCE = 'Assurance voyage (30 000 €)';
const VOLET_ASSURANCE = 'Assurance santé / rapatriement';
const VOLET_BILLET = "Réservation billet d'avion A/R";
const RDV_DEPOT = 'Biométrie & dépôt TLScontact / VFS';
const RDV_ENTRETIEN = 'Entretien consulaire (Ambassade)';
const RDV_DEPOT_COMPLEMENT = 'Dépôt pièce complémentaire';

/** Ce qu'un contrôle sait d'un dossier : ses fiches, ses dates lues une fois, le jour courant. */
export interface ContexteDossier {
  dossier: Dossier;
  demande: ValeursFiche;
  aujourdhui: number;
  depart: number | undefined;
  retour: number | undefined;
}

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
  /** Contrôle d'un dossier qui a sa demande. */
  verifier: (c: ContexteDossier, emettre: Emettre) => void;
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

/** Validité d'un passeport (date de fin) contre le retour : 3 mois au moins, 6 conseillés. */
function validitePasseport(
  c: ContexteDossier,
  fin: number | undefined,
  quoi: string,
  emettre: Emettre,
  table: string,
  fiche: ValeursFiche,
): void {
  if (fin === undefined || c.retour === undefined) return;
  const trois = ajouterMois(c.retour, 3);
  const six = ajouterMois(c.retour, 6);
  if (fin < trois)
    emettre(
      'Bloquant',
      () =>
        `${quoi} expire le ${d(fin)}, moins de 3 mois après le retour du ${d(c.retour!)} (il faut au moins le ${d(trois)}).`,
      table,
      fiche,
    );
  else if (fin < six)
    emettre(
      'Attention',
      () =>
        `${quoi} expire le ${d(fin)}, entre 3 et 6 mois après le retour du ${d(c.retour!)} (6 mois conseillés : ${d(six)}).`,
      table,
      fiche,
    );
}

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

export const REGLES: readonly Regle[] = [
  {
    id: 'passeport-validite',
    titre: 'Passeport insuffisamment valide',
    verifier: (c, emettre) => {
      const dem = c.demande;
      validitePasseport(
        c,
        jourDepuisDateFr(dem.expiration_passeport),
        `Le passeport ${texte(dem.numero_passeport)}`.trimEnd(),
        emettre,
        MODULE_DEMANDES.table,
        dem,
      );
      for (const p of c.dossier.lies[PIECES]!) {
        if (p.bloc_consulaire !== BLOC_PASSEPORT) continue;
        validitePasseport(
          c,
          jourDepuisDateFr(p.date_validite),
          `La pièce passeport ${nomPiece(p)}`,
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
    verifier: (c, emettre) => {
      if (c.retour !== undefined)
        for (const p of c.dossier.lies[PIECES]!) {
          if (p.bloc_consulaire !== BLOC_ASSURANCE) continue;
          const fin = jourDepuisDateFr(p.date_validite);
          if (fin !== undefined && fin < c.retour)
            emettre(
              'Bloquant',
              () =>
                `L'assurance ${nomPiece(p)} finit le ${d(fin)}, avant le retour du ${d(c.retour!)}.`,
              MODULES_LIES[PIECES]!.table,
              p,
            );
        }
      if (c.depart !== undefined)
        for (const f of c.dossier.lies[DEPART]!) {
          if (f.volet_depart !== VOLET_ASSURANCE) continue;
          const effet = jourDepuisDateFr(f.date_prestation);
          if (effet !== undefined && effet > c.depart)
            emettre(
              'Bloquant',
              () =>
                `L'assurance ${nomDepart(f)} prend effet le ${d(effet)}, après le départ du ${d(c.depart!)}.`,
              MODULES_LIES[DEPART]!.table,
              f,
            );
        }
    },
  },
  {
    id: 'rdv-apres-depart',
    titre: 'Rendez-vous après le départ',
    verifier: (c, emettre) => {
      if (c.depart === undefined) return;
      for (const r of c.dossier.lies[RDV]!) {
        if (r.type_rdv !== RDV_DEPOT && r.type_rdv !== RDV_ENTRETIEN) continue;
        const jour = jourDepuisDateFr(r.date_rdv);
        if (jour === undefined) continue;
        const quoi = () => `Le rendez-vous ${nomRdv(r)} (${texte(r.type_rdv)}) du ${d(jour)}`;
        if (jour >= c.depart)
          emettre(
            'Bloquant',
            () => `${quoi()} tombe le jour du départ du ${d(c.depart!)} ou après.`,
            MODULES_LIES[RDV]!.table,
            r,
          );
        else if (c.depart - jour < 15)
          emettre(
            'Attention',
            () => `${quoi()} est à moins de 15 jours du départ du ${d(c.depart!)}.`,
            MODULES_LIES[RDV]!.table,
            r,
          );
      }
    },
  },
  {
    id: 'vol-depart',
    titre: 'Date du vol différente du départ',
    verifier: (c, emettre) => {
      if (c.depart === undefined) return;
      for (const f of c.dossier.lies[DEPART]!) {
        if (f.volet_depart !== VOLET_BILLET) continue;
        const vol = jourDepuisDateFr(f.date_prestation);
        if (vol !== undefined && vol !== c.depart)
          emettre(
            'Attention',
            () =>
              `Le vol ${nomDepart(f)} est daté du ${d(vol)}, le départ du dossier du ${d(c.depart!)}.`,
            MODULES_LIES[DEPART]!.table,
            f,
          );
      }
    },
  },
  {
    id: 'piece-critique',
    titre: 'Pièce critique manquante avant rendez-vous',
    verifier: (c, emettre) => {
      let depot: { jour: number; fiche: ValeursFiche } | undefined;
      for (const r of c.dossier.lies[RDV]!) {
        if (r.type_rdv !== RDV_DEPOT && r.type_rdv !== RDV_DEPOT_COMPLEMENT) continue;
        const jour = jourDepuisDateFr(r.date_rdv);
        if (jour !== undefined && jour >= c.aujourdhui && jour - c.aujourdhui <= 7)
          if (!depot || jour < depot.jour) depot = { jour, fiche: r };
      }
      for (const p of c.dossier.lies[PIECES]!) {
        const critique = p.statut === 'Manquant critique';
        if (!critique && p.controle_conformite !== 'À corriger avant RDV') continue;
        const quoi = () =>
          `La pièce ${nomPiece(p)} (${texte(p.bloc_consulaire)}) est ${critique ? 'manquante (critique)' : 'à corriger avant RDV'}`;
        emettre(
          depot ? 'Bloquant' : 'Attention',
          () =>
            depot ? `${quoi()} ; dépôt ${nomRdv(depot.fiche)} le ${d(depot.jour)}.` : `${quoi()}.`,
          MODULES_LIES[PIECES]!.table,
          p,
        );
      }
    },
  },
  {
    id: 'billet-avant-visa',
    titre: 'Billet émis avant le visa',
    verifier: (c, emettre) => {
      if (c.demande.statut === 'Visa accordé') return;
      for (const f of c.dossier.lies[DEPART]!) {
        if (f.volet_depart !== VOLET_BILLET || f.statut !== 'Confirmé / Émis') continue;
        emettre(
          'Attention',
          () =>
            `Le billet ${nomDepart(f)} est émis alors que le dossier est « ${texte(c.demande.statut)} ».`,
          MODULES_LIES[DEPART]!.table,
          f,
        );
      }
    },
  },
  {
    id: 'impaye-depart',
    titre: 'Impayé avant départ',
    verifier: (c, emettre) => {
      if (c.depart === undefined || c.depart < c.aujourdhui || c.depart - c.aujourdhui > 14) return;
      const noms: string[] = [];
      let total = 0;
      const compter = (module: DefinitionModule, f: ValeursFiche) => {
        const reste = resteAPayer(f);
        if (reste <= 0) return;
        total += reste;
        noms.push(nomFiche(module, f));
      };
      compter(MODULE_DEMANDES, c.demande);
      for (const i of [PIECES, RDV, DEPART])
        for (const f of c.dossier.lies[i]!) compter(MODULES_LIES[i]!, f);
      if (total > 0)
        emettre(
          'Attention',
          () =>
            `Reste ${formaterCompte(total)} à payer (${noms.join(', ')}) ; départ le ${d(c.depart!)}.`,
        );
    },
  },
  {
    id: 'bloc-sans-piece',
    titre: 'Bloc consulaire sans pièce',
    verifier: (c, emettre) => {
      let presents = 0;
      for (const p of c.dossier.lies[PIECES]!) presents |= BIT_BLOC.get(p.bloc_consulaire) ?? 0;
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
    verifier: (c, emettre) => {
      let solde = 0;
      let nb = 0;
      for (const f of c.dossier.lies[BUDGET]!) {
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
      for (const i of [PIECES, RDV, DEPART])
        for (const f of c.dossier.lies[i]!) controler(MODULES_LIES[i]!, f);
    },
  },
];

const BLOCS: readonly string[] = (() => {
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

/** Constats d'un dossier (avec sa demande), les plus graves d'abord. */
export function verifierDossier(
  dossier: Dossier,
  aujourdhui: number,
  index?: IndexDossiers,
): Constat[] {
  const constats: Constat[] = [];
  verifierUn(dossier, aujourdhui, constats, index);
  return trierConstats(constats);
}

function verifierUn(
  dossier: Dossier,
  aujourdhui: number,
  sortie: Constat[],
  index?: IndexDossiers,
): void {
  const code = dossier.code;
  const demande = dossier.demande;
  if (!demande) {
    MODULES_LIES.forEach((m, i) => {
      for (const f of dossier.lies[i]!)
        sortie.push({
          regle: REGLES_GLOBALES.introuvable.id,
          severite: 'Attention',
          titre: REGLES_GLOBALES.introuvable.titre,
          message: `${m.objetCentral} ${nomFiche(m, f)} renvoie au dossier « ${code} », qu'aucune demande ne porte.`,
          code,
          table: m.table,
          fiche: f,
        });
    });
    return;
  }
  const doublons = index?.doublons.get(code);
  if (doublons)
    sortie.push({
      regle: REGLES_GLOBALES.doublon.id,
      severite: 'Bloquant',
      titre: REGLES_GLOBALES.doublon.titre,
      message: `${formaterCompte(doublons.length)} demandes portent le code « ${code} » (${doublons
        .map((f) => texte(f.destination_consulat) || texte(f.numero_formulaire))
        .join(' ; ')}).`,
      code,
      table: MODULE_DEMANDES.table,
      fiche: demande,
    });
  const contexte: ContexteDossier = {
    dossier,
    demande,
    aujourdhui,
    depart: jourDepuisDateFr(demande.date_depart),
    retour: jourRetour(demande),
  };
  let regle = REGLES[0]!;
  const emettre: Emettre = (severite, message, table, fiche) =>
    sortie.push(new ConstatDiffere(regle.id, severite, regle.titre, code, message, table, fiche));
  for (regle of REGLES) regle.verifier(contexte, emettre);
}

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

/** Les plus graves d'abord ; à gravité égale, l'ordre d'émission. */
export function trierConstats(constats: Constat[]): Constat[] {
  return constats.sort((a, b) => RANG_SEVERITE[a.severite] - RANG_SEVERITE[b.severite]);
}

/** Constats de tous les dossiers de l'index, les plus graves d'abord (par paquets, sans tri). */
export function verifierDossiers(index: IndexDossiers, aujourdhui: number): Constat[] {
  const constats: Constat[] = [];
  for (const dossier of index.dossiers.values()) verifierUn(dossier, aujourdhui, constats, index);
  const paquets: Constat[][] = [[], [], []];
  for (const c of constats) paquets[RANG_SEVERITE[c.severite]]!.push(c);
  return paquets.flat();
}
