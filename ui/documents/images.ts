// Images de l'organisation réellement apposées sur un document : seules les adresses de données
// admises comptent ; une image refusée se comporte comme une image absente.
import { formatImageDataUrl } from '../core/imageDataUrl';
import type { Structure } from '../core/structure';

export interface ImagesDocument {
  logo?: string;
  signature?: string;
  cachet?: string;
}

const imageAdmise = (adresse: string | undefined) =>
  formatImageDataUrl(adresse) ? adresse : undefined;

export function imagesDocument(structure: Structure): ImagesDocument {
  return {
    logo: structure.afficherLogo ? imageAdmise(structure.logoDataUrl) : undefined,
    signature: structure.apposerSignature ? imageAdmise(structure.signatureDataUrl) : undefined,
    cachet: structure.apposerCachet ? imageAdmise(structure.cachetDataUrl) : undefined,
  };
}

/** « Fait à <ville ou ________>, le <date> ». */
export function lieuEtDate(structure: Structure, date: string): string {
  return `Fait à ${structure.villeSignature?.trim() || '________'}, le ${date}`;
}

export function fonctionSignataire(structure: Structure): string {
  return structure.signataireFonction?.trim() || 'Le Responsable';
}

/** Titre et nom du signataire joints, ou vide quand aucun n'est donné. */
export function nomSignataire(structure: Structure): string {
  return [structure.signataireTitre, structure.signataireNom]
    .map((t) => (t ?? '').trim())
    .filter(Boolean)
    .join(' ');
}
