// Lecture d'un fichier CSV importé : lignes, séparateur, correspondance des colonnes et valeurs
// des nouvelles fiches. L'écriture des fiches passe ensuite par le chemin du formulaire.
import { appliquerCalcules } from '../../../core/catalogue';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';

export const MESSAGE_CSV_VIDE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_CSV_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

/** Lignes non vides du texte (BOM de tête ôté, fins de ligne LF ou CRLF). */
export function lignesCsv(texte: string): string[] {
  const sansBom = texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
  return sansBom
    .split('\n')
    .map((ligne) => (ligne.endsWith('\r') ? ligne.slice(0, -1) : ligne))
    .filter((ligne) => ligne.trim() !== '');
}

/** « ; » dès que l'en-tête en contient un, « , » sinon. */
export function separateurCsv(entete: string): string {
  return entete.includes(';') ? ';' : ',';
}

/** Découpe d'une ligne en cellules, caractère par caractère ; une cellule ne s'étend pas sur deux lignes. */
export function decouperLigneCsv(ligne: string, separateur: string): string[] {
  const cellules: string[] = [];
  let courante = '';
  let entreGuillemets = false;
  for (let i = 0; i < ligne.length; i += 1) {
    const caractere = ligne[i]!;
    if (entreGuillemets) {
      if (caractere === '"') {
        if (ligne[i + 1] === '"') {
          courante += '"';
          i += 1;
        } else entreGuillemets = false;
      } else courante += caractere;
    } else if (caractere === '"') entreGuillemets = true;
    else if (caractere === separateur) {
      cellules.push(courante.trim());
      courante = '';
    } else courante += caractere;
  }
  cellules.push(courante.trim());
  return cellules;
}

/** Champ de chaque colonne d'en-tête, reconnu par sa clé ou son libellé (casse ignorée, accents non). */
export function correspondanceColonnes(
  entetes: readonly string[],
  module: DefinitionModule,
): (DefinitionChamp | undefined)[] {
  return entetes.map((entete) => {
    const cherche = entete.toLowerCase();
    return module.champs.find(
      (c) => c.cle.toLowerCase() === cherche || c.libelle.toLowerCase() === cherche,
    );
  });
}

/** Nombre d'une cellule importée : blancs ôtés, première virgule en point, 0 s'il n'est pas fini. */
export function lireNombreImport(cellule: string): number {
  const nombre = Number(cellule.replace(/\s/g, '').replace(',', '.'));
  return Number.isFinite(nombre) ? nombre : 0;
}

const GENRES_NUMERIQUES = new Set(['entier', 'decimal', 'montant']);

/**
 * Valeurs de la fiche d'une ligne : colonnes reconnues atteintes par la ligne (la dernière gagne),
 * valeurs automatiques des champs restés vides, puis champs calculés. Aucun autre défaut, aucun contrôle.
 */
export function valeursLigneCsv(
  module: DefinitionModule,
  cellules: readonly string[],
  correspondance: readonly (DefinitionChamp | undefined)[],
): ValeursFiche {
  const valeurs: ValeursFiche = {};
  correspondance.forEach((champ, i) => {
    if (!champ || i >= cellules.length) return;
    const cellule = cellules[i]!;
    valeurs[champ.cle] = GENRES_NUMERIQUES.has(champ.type)
      ? lireNombreImport(cellule)
      : cellule.trim();
  });
  for (const champ of module.champs) {
    if (champ.type === 'calcule' || !champ.auto) continue;
    const actuelle = valeurs[champ.cle];
    if (actuelle === undefined || actuelle === null || actuelle === '')
      valeurs[champ.cle] = champ.auto();
  }
  // Ordre du catalogue pour les clés : la clé d'affichage suit l'ordre des champs.
  const ordonnees: ValeursFiche = {};
  for (const champ of module.champs)
    if (champ.cle in valeurs) ordonnees[champ.cle] = valeurs[champ.cle];
  return { ...appliquerCalcules(module, ordonnees), est_exemple: false };
}
