// « À faire » du tableau de bord : échéances de la semaine, constats à traiter, bande des 30
// prochains jours et demandes par statut, tirés d'un seul index des dossiers.
import { champStatut } from './catalogue';
import { type IndexDossiers, MODULE_DEMANDES, MODULES_LIES } from './dossiers';
import { jourDepuisDateFr } from './jours';
import { type Constat, verifierDossiers } from './regles-dossiers';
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

export interface Cockpit {
  semaine: Echeance[];
  bloquants: Constat[];
  impayes: Constat[];
  pieces: Constat[];
  /** Les 30 prochains jours, aujourd'hui compris. */
  bande: JourBande[];
  /** Demandes par statut : options du catalogue d'abord, valeurs importées ensuite. */
  statuts: { statut: string; nombre: number }[];
  constats: Constat[];
}

export const JOURS_SEMAINE = 7;
export const JOURS_BANDE = 30;

const iPieces = MODULES_LIES.findIndex((m) => m.table === 'pieces_antirefus');
const iRdv = MODULES_LIES.findIndex((m) => m.table === 'rdv_biometrie');

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

/** Listes du cockpit rangées par dossier (tri stable : l'ordre des règles reste dans un dossier). */
function parCode(constats: Constat[]): Constat[] {
  return constats.sort((a, b) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0));
}

export function calculerCockpit(index: IndexDossiers, aujourdhui: number): Cockpit {
  const constats = verifierDossiers(index, aujourdhui);
  const semaine: Echeance[] = [];
  const bande: JourBande[] = Array.from({ length: JOURS_BANDE }, (_, i) => ({
    jour: aujourdhui + i,
    rendezVous: 0,
    departs: 0,
  }));
  const options = champStatut(MODULE_DEMANDES)?.options ?? [];
  const parStatut = new Map<string, number>(options.map((o) => [o, 0]));
  const echeance = (jour: number | undefined, e: Omit<Echeance, 'jour'>) => {
    if (jour === undefined || jour < aujourdhui || jour - aujourdhui > JOURS_SEMAINE) return;
    semaine.push({ jour, ...e });
  };
  for (const { code, demande, lies } of index.dossiers.values()) {
    if (demande) {
      const statut = texte(demande.statut);
      parStatut.set(statut, (parStatut.get(statut) ?? 0) + 1);
      const depart = jourDepuisDateFr(demande.date_depart);
      if (depart !== undefined && depart >= aujourdhui && depart - aujourdhui < JOURS_BANDE)
        bande[depart - aujourdhui]!.departs += 1;
      const table = MODULE_DEMANDES.table;
      echeance(depart, {
        genre: 'Départ',
        libelle: texte(demande.destination_consulat),
        code,
        table,
        fiche: demande,
      });
      echeance(jourDepuisDateFr(demande.expiration_passeport), {
        genre: 'Validité',
        libelle: 'Expiration passeport',
        code,
        table,
        fiche: demande,
      });
    }
    for (const r of lies[iRdv]!) {
      const jour = jourDepuisDateFr(r.date_rdv);
      if (jour !== undefined && jour >= aujourdhui && jour - aujourdhui < JOURS_BANDE)
        bande[jour - aujourdhui]!.rendezVous += 1;
      echeance(jour, {
        genre: 'Rendez-vous',
        libelle: `${texte(r.type_rdv)} — ${texte(r.centre_heure)}`,
        code,
        table: MODULES_LIES[iRdv]!.table,
        fiche: r,
      });
    }
    for (const p of lies[iPieces]!)
      echeance(jourDepuisDateFr(p.date_validite), {
        genre: 'Validité',
        libelle: texte(p.intitule_piece) || texte(p.bloc_consulaire),
        code,
        table: MODULES_LIES[iPieces]!.table,
        fiche: p,
      });
  }
  semaine.sort((a, b) => a.jour - b.jour || (a.code < b.code ? -1 : a.code > b.code ? 1 : 0));
  return {
    semaine,
    bloquants: parCode(constats.filter((c) => c.severite === 'Bloquant')),
    impayes: parCode(constats.filter((c) => c.regle === 'impaye-depart')),
    pieces: parCode(constats.filter((c) => c.regle === 'piece-critique')),
    bande,
    statuts: [...parStatut]
      .map(([statut, nombre]) => ({ statut, nombre }))
      .filter((s) => s.nombre > 0 || options.includes(s.statut)),
    constats,
  };
}
