// « Dossier complet PDF » : la demande, les fiches de chaque module, l'argent, la chronologie et
// les contrôles d'un dossier, en un tableau A4 à quatre colonnes rendu par le même écrivain, la
// même impression et le même visualiseur que les autres documents.
import { premiereColonne } from '../core/catalogue';
import {
  type BilanDossier,
  type Dossier,
  type EvenementChronologie,
  MODULE_DEMANDES,
  MODULES_LIES,
} from '../core/dossiers';
import { dateFrDepuisJour } from '../core/jours';
import { formaterMontant } from '../core/nombres';
import type { Constat } from '../core/regles-dossiers';
import type { DefinitionModule, ValeursFiche } from '../core/types';
import { texteValeur } from '../core/texteValeur';
import type { ContexteDocument, DonneesDocument } from './donnees';
import type { Orientation } from './orientation';

export interface ContenuDossier {
  dossier: Dossier;
  bilan: BilanDossier;
  chronologie: readonly EvenementChronologie[];
  constats: readonly Constat[];
  aujourdhui: number;
}

/** Nom du fichier enregistré : « dossier-<code>-<orientation>.pdf ». */
export function nomFichierDossier(code: string, orientation: Orientation): string {
  return `dossier-${code.replace(/[^\w.-]+/g, '_')}-${orientation}.pdf`;
}

const DATES: Readonly<Record<string, string>> = {
  pieces_antirefus: 'date_validite',
  rdv_biometrie: 'date_rdv',
  depart_logistique: 'date_prestation',
  budget_visa: 'date_mvt',
};

const estVide = (v: unknown) => v === undefined || v === null || String(v).trim() === '';

/** Détail court d'une fiche liée : ses choix, son statut et ses montants. */
export function detailFiche(module: DefinitionModule, fiche: ValeursFiche, devise: string): string {
  const premiere = premiereColonne(module);
  return module.champs
    .filter(
      (c) =>
        c.cle !== premiere &&
        c.cle !== 'code_dossier' &&
        c.cle !== DATES[module.table] &&
        c.type !== 'textarea' &&
        c.type !== 'date' &&
        (c.type === 'calcule' || !estVide(fiche[c.cle])),
    )
    .map((c) => texteValeur(c, fiche[c.cle], devise).trim())
    .filter(Boolean)
    .join(' · ');
}

export function donneesDossier(
  c: ContenuDossier,
  orientation: Orientation,
  ctx: ContexteDocument,
): DonneesDocument {
  const { dossier, bilan } = c;
  const m = (v: number) => formaterMontant(v, ctx.devise);
  const lignes: string[][] = [];
  const demande = dossier.demande;
  if (demande)
    for (const champ of MODULE_DEMANDES.champs) {
      const valeur = texteValeur(champ, demande[champ.cle], ctx.devise).trim();
      if (valeur) lignes.push(['Demande', champ.libelle, '', valeur]);
    }
  else lignes.push(['Demande', 'Aucune demande ne porte ce code', '', '']);
  MODULES_LIES.forEach((module, i) => {
    const section = module.nomCourt ?? module.nom;
    const fiches = dossier.lies[i]!;
    if (fiches.length === 0) lignes.push([section, 'Aucune fiche', '', '']);
    for (const f of fiches)
      lignes.push([
        section,
        String(f[premiereColonne(module)] ?? ''),
        String(f[DATES[module.table] ?? ''] ?? ''),
        detailFiche(module, f, ctx.devise),
      ]);
  });
  lignes.push(
    ['Argent', 'Attendu (modules 1 à 4)', '', m(bilan.attendu)],
    ['Argent', 'Déjà versé', '', m(bilan.verse)],
    ['Argent', 'Reste à payer', '', m(bilan.reste)],
    ['Argent', 'Entrées du budget', '', m(bilan.entrees)],
    ['Argent', 'Sorties du budget', '', m(bilan.sorties)],
    ['Argent', 'Solde du budget', '', m(bilan.solde)],
  );
  let aujourdhuiPlace = false;
  for (const e of c.chronologie) {
    if (!aujourdhuiPlace && e.jour > c.aujourdhui) {
      lignes.push(['Chronologie', "Aujourd'hui", dateFrDepuisJour(c.aujourdhui), '']);
      aujourdhuiPlace = true;
    }
    lignes.push(['Chronologie', e.libelle, e.date, '']);
  }
  if (!aujourdhuiPlace)
    lignes.push(['Chronologie', "Aujourd'hui", dateFrDepuisJour(c.aujourdhui), '']);
  if (c.constats.length === 0) lignes.push(['Contrôles', 'Aucune anomalie détectée', '', '']);
  for (const k of c.constats) lignes.push([`Contrôle — ${k.severite}`, k.titre, '', k.message]);
  return {
    titre: `Dossier complet — ${dossier.code}`,
    reference: dossier.code,
    dateDocument: ctx.dateDocument,
    structure: ctx.structure,
    entetes: ['Section', 'Élément', 'Date', 'Détail'],
    lignes,
    largeursColonnes:
      orientation === 'portrait' ? ['17%', '27%', '13%', '43%'] : ['14%', '26%', '10%', '50%'],
    alignements: ['left', 'left', 'left', 'left'],
    densiteTableau: 'compact',
    signable: true,
    orientation,
    type: 'liste',
  };
}
