// Accès à l'écrivain PDF : son morceau (bibliothèque et polices) n'est chargé qu'au premier
// document de la session, puis gardé.
import type { DonneesDocument } from './donnees';
import { contientArabe, installerPoliceArabe } from './pdf/ecritures';

type ModuleRendu = typeof import('./pdf/rendu');
type ModuleTitre = typeof import('./pdf/titre');

let rendu: Promise<ModuleRendu> | null = null;
let titre: Promise<ModuleTitre> | null = null;

function charger<T>(memo: Promise<T> | null, importer: () => Promise<T>): Promise<T> {
  return memo ?? importer();
}

export function chargerRendu(): Promise<ModuleRendu> {
  rendu = charger(rendu, () => import('./pdf/rendu'));
  // Un échec de chargement n'est pas gardé : le document suivant réessaie.
  rendu.catch(() => {
    rendu = null;
  });
  return rendu;
}

export function chargerTitre(): Promise<ModuleTitre> {
  titre = charger(titre, () => import('./pdf/titre'));
  titre.catch(() => {
    titre = null;
  });
  return titre;
}

let policeArabe: Promise<void> | null = null;

/** Charge la police arabe, une fois, quand ces textes contiennent de l'arabe. */
export async function preparerEcritures(textes: string): Promise<void> {
  if (!contientArabe(textes)) return;
  policeArabe ??= import('./pdf/police-arabe').then((p) =>
    installerPoliceArabe(p.NOTO_NASKH_ARABE),
  );
  policeArabe.catch(() => {
    policeArabe = null;
  });
  await policeArabe;
}

/** L'écrivain, avec la police arabe installée quand le document contient de l'arabe. */
async function ecrivainPour(d: DonneesDocument): Promise<ModuleRendu> {
  const m = await chargerRendu();
  await preparerEcritures(m.textesDocument(d));
  return m;
}

/** Octets PDF d'un document et les caractères qu'il ne peut pas dessiner. */
export async function produirePdf(
  d: DonneesDocument,
): Promise<{ octets: Uint8Array; absents: string[] }> {
  return (await ecrivainPour(d)).rendrePdf(d);
}

/**
 * Première ligne du corps de chaque page du PDF de ces données, et les caractères qu'il ne
 * pourrait pas dessiner.
 */
export async function paginerPdf(
  d: DonneesDocument,
): Promise<{ debuts: number[]; absents: string[] }> {
  return (await ecrivainPour(d)).paginationPdf(d);
}
