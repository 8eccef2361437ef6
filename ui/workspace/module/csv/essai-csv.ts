// Lignes CSV complètes du module des demandes pour les essais : tous les champs obligatoires
// renseignés, seuls le code, la destination et les frais changent d'une ligne à l'autre.
export const ENTETE_DEMANDES =
  'Code dossier;Pays & Consulat;Catégorie visa;N° formulaire officiel;Date départ prévue;Durée séjour (j);Frais visa & centre;Déjà réglé;Statut dossier';

export function ligneDemande(code: string, destination: string, frais: string | number): string {
  return `${code};${destination};Schengen Court Séjour (C);F-1;18/02/2027;21;${frais};0;Constitution dossier`;
}
