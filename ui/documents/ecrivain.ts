// Accès à l'écrivain PDF : son morceau (bibliothèque et polices) n'est chargé qu'au premier
// document de la session, puis gardé.
import type { DonneesDocument } from './donnees';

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

/** Octets PDF d'un document. */
export async function produirePdf(d: DonneesDocument): Promise<Uint8Array> {
  return (await chargerRendu()).rendrePdf(d);
}

/** Première ligne du corps de chaque page du PDF de ces données. */
export async function paginerPdf(d: DonneesDocument): Promise<number[]> {
  return (await chargerRendu()).paginationPdf(d);
}
