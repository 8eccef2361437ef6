// Lignes importées dont le code existe déjà dans le module, et ce qu'on en fait : les ignorer,
// mettre à jour les fiches qui portent ce code, ou les importer comme nouvelles sous un code neuf.
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';

export type ChoixDoublons = 'ignorer' | 'mettre_a_jour' | 'nouvelles';

/** Champ du code d'une fiche : le premier champ texte à valeur automatique (code dossier, réf.). */
export function champCode(module: DefinitionModule): DefinitionChamp | undefined {
  return module.champs.find((c) => c.type === 'texte' && c.auto !== undefined);
}

const texteCode = (valeur: unknown) =>
  valeur === undefined || valeur === null ? '' : String(valeur).trim();

/** Rang de chaque ligne dont le code est déjà porté par une fiche → la première de ces fiches. */
export function doublonsImport(
  module: DefinitionModule,
  lignes: readonly ValeursFiche[],
  existantes: readonly ValeursFiche[],
): Map<number, ValeursFiche> {
  const champ = champCode(module);
  const doublons = new Map<number, ValeursFiche>();
  if (!champ) return doublons;
  const parCode = new Map<string, ValeursFiche>();
  for (const fiche of existantes) {
    const code = texteCode(fiche[champ.cle]);
    if (code !== '' && !parCode.has(code)) parCode.set(code, fiche);
  }
  lignes.forEach((ligne, i) => {
    const fiche = parCode.get(texteCode(ligne[champ.cle]));
    if (fiche) doublons.set(i, fiche);
  });
  return doublons;
}

/**
 * Lignes à écrire selon le choix : doublons retirés, ou portant l'id (et la version) de la fiche
 * existante, ou munis d'un code neuf qui n'est ni stocké ni déjà donné dans ce fichier.
 */
export function lignesSelonChoix(
  module: DefinitionModule,
  lignes: readonly ValeursFiche[],
  doublons: ReadonlyMap<number, ValeursFiche>,
  existantes: readonly ValeursFiche[],
  choix: ChoixDoublons,
): ValeursFiche[] {
  const champ = champCode(module);
  if (!champ || doublons.size === 0) return [...lignes];
  if (choix === 'ignorer') return lignes.filter((_, i) => !doublons.has(i));
  if (choix === 'mettre_a_jour') {
    return lignes.map((ligne, i) => {
      const fiche = doublons.get(i);
      return fiche
        ? { ...ligne, id: fiche.id, version_enregistrement: fiche.version_enregistrement }
        : ligne;
    });
  }
  const pris = new Set([...existantes, ...lignes].map((f) => texteCode(f[champ.cle])));
  return lignes.map((ligne, i) => {
    if (!doublons.has(i)) return ligne;
    const base = String(champ.auto?.() ?? champ.cle);
    let code = base;
    // Codes générés à la milliseconde : un lot en donnerait plusieurs fois le même.
    for (let n = 2; pris.has(code); n += 1) code = `${base}-${n}`;
    pris.add(code);
    return { ...ligne, [champ.cle]: code };
  });
}
