// « À faire » du tableau de bord : échéances de la semaine, constats à traiter, bande des 30
// prochains jours et demandes par statut, tirés d'un seul index des dossiers.
import { champStatut } from './catalogue';
import { type IndexDossiers, MODULE_DEMANDES, MODULES_LIES } from './dossiers';
import {
  type Constat,
  type ContexteDossier,
  parcourirConstats,
  type Retenir,
} from './regles-dossiers';
import type { ValeursFiche } from './types';

export type GenreEcheance = 'Rendez-vous' | 'Départ' | 'Validité';

export interface Echeance {
  jour: number;
  genre: GenreEcheance;
  libelle: string;
  code: string;
  table: string;
  fiche: ValeursFiche;
}

export interface JourBande {
  jour: number;
  rendezVous: number;
  departs: number;
}

/** Une liste du cockpit : combien en tout, et les premiers, seuls montrés. */
export interface ListeCockpit<T> {
  nombre: number;
  premiers: T[];
}

export interface Cockpit {
  semaine: ListeCockpit<Echeance>;
  bloquants: ListeCockpit<Constat>;
  impayes: ListeCockpit<Constat>;
  pieces: ListeCockpit<Constat>;
  /** Les 30 prochains jours, aujourd'hui compris. */
  bande: JourBande[];
  /** Demandes par statut : options du catalogue d'abord, valeurs importées ensuite. */
  statuts: { statut: string; nombre: number }[];
}

export const JOURS_SEMAINE = 7;
export const JOURS_BANDE = 30;
/** Éléments montrés par liste ; au-delà, le cockpit annonce combien restent. */
const MAX_LISTE_COCKPIT = 8;

const iPieces = MODULES_LIES.findIndex((m) => m.table === 'pieces_antirefus');
const iRdv = MODULES_LIES.findIndex((m) => m.table === 'rdv_biometrie');

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

/**
 * Compte tout ce qu'on lui propose et ne garde que les `max` premiers selon `avant`, à égalité dans
 * l'ordre d'arrivée : le cockpit n'en montre que quelques-uns, inutile de garder et trier les
 * dizaines de milliers d'autres.
 */
class Premiers<T> {
  readonly liste: ListeCockpit<T> = { nombre: 0, premiers: [] };

  constructor(
    private readonly max: number,
    private readonly avant: (a: T, b: T) => boolean,
  ) {}

  proposer(e: T): void {
    this.liste.nombre += 1;
    const p = this.liste.premiers;
    if (p.length === this.max && !this.avant(e, p[p.length - 1]!)) return;
    let i = p.length;
    while (i > 0 && this.avant(e, p[i - 1]!)) i -= 1;
    p.splice(i, 0, e);
    if (p.length > this.max) p.pop();
  }
}

/** Listes de constats rangées par dossier. */
const codeAvant = (a: Constat, b: Constat) => a.code < b.code;

/** Ce que montre le cockpit : les bloquants, les impayés avant départ et les pièces manquantes. */
const retenirCockpit: Retenir = (regle, severite) =>
  severite === 'Bloquant' || regle === 'impaye-depart' || regle === 'piece-critique';

export function calculerCockpit(
  index: IndexDossiers,
  aujourdhui: number,
  max = MAX_LISTE_COCKPIT,
): Cockpit {
  const bloquants = new Premiers(max, codeAvant);
  const impayes = new Premiers(max, codeAvant);
  const pieces = new Premiers(max, codeAvant);
  const semaine = new Premiers<Echeance>(
    max,
    (a, b) => a.jour < b.jour || (a.jour === b.jour && a.code < b.code),
  );
  const bande: JourBande[] = Array.from({ length: JOURS_BANDE }, (_, i) => ({
    jour: aujourdhui + i,
    rendezVous: 0,
    departs: 0,
  }));
  const options = champStatut(MODULE_DEMANDES)?.options ?? [];
  const parStatut = new Map<string, number>(options.map((o) => [o, 0]));
  // L'échéance n'est construite que dans la semaine : le reste de l'année n'alloue rien.
  const dansSemaine = (jour: number | undefined): jour is number =>
    jour !== undefined && jour >= aujourdhui && jour - aujourdhui <= JOURS_SEMAINE;
  const dansBande = (jour: number | undefined): jour is number =>
    jour !== undefined && jour >= aujourdhui && jour - aujourdhui < JOURS_BANDE;
  const tableDemandes = MODULE_DEMANDES.table;
  const tableRdv = MODULES_LIES[iRdv]!.table;
  const tablePieces = MODULES_LIES[iPieces]!.table;
  // Échéances, bande et statuts dans le même passage que les règles, sur les dates qu'elles ont lues.
  const echeances = (c: ContexteDossier) => {
    const { code } = c.dossier;
    const { demande, depart, expiration, fiches } = c;
    if (demande) {
      const statut = texte(demande.statut);
      parStatut.set(statut, (parStatut.get(statut) ?? 0) + 1);
      if (dansBande(depart)) bande[depart - aujourdhui]!.departs += 1;
      if (dansSemaine(depart))
        semaine.proposer({
          jour: depart,
          genre: 'Départ',
          libelle: texte(demande.destination_consulat),
          code,
          table: tableDemandes,
          fiche: demande,
        });
      if (dansSemaine(expiration))
        semaine.proposer({
          jour: expiration,
          genre: 'Validité',
          libelle: 'Expiration passeport',
          code,
          table: tableDemandes,
          fiche: demande,
        });
    }
    for (let k = c.debut[iRdv]!; k < c.fin[iRdv]!; k++) {
      const jour = c.jour(iRdv, k);
      if (dansBande(jour)) bande[jour - aujourdhui]!.rendezVous += 1;
      if (dansSemaine(jour)) {
        const r = fiches[k]!;
        semaine.proposer({
          jour,
          genre: 'Rendez-vous',
          libelle: `${texte(r.type_rdv)} — ${texte(r.centre_heure)}`,
          code,
          table: tableRdv,
          fiche: r,
        });
      }
    }
    for (let k = c.debut[iPieces]!; k < c.fin[iPieces]!; k++) {
      const jour = c.jour(iPieces, k);
      if (dansSemaine(jour)) {
        const p = fiches[k]!;
        semaine.proposer({
          jour,
          genre: 'Validité',
          libelle: texte(p.intitule_piece) || texte(p.bloc_consulaire),
          code,
          table: tablePieces,
          fiche: p,
        });
      }
    }
  };
  parcourirConstats(
    index,
    aujourdhui,
    (c) => {
      if (c.severite === 'Bloquant') bloquants.proposer(c);
      if (c.regle === 'impaye-depart') impayes.proposer(c);
      else if (c.regle === 'piece-critique') pieces.proposer(c);
    },
    retenirCockpit,
    echeances,
  );
  return {
    semaine: semaine.liste,
    bloquants: bloquants.liste,
    impayes: impayes.liste,
    pieces: pieces.liste,
    bande,
    statuts: [...parStatut]
      .map(([statut, nombre]) => ({ statut, nombre }))
      .filter((s) => s.nombre > 0 || options.includes(s.statut)),
  };
}
