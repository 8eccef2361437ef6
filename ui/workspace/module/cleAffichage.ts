// Clé d'affichage d'une fiche : valeur stockée dans les champs référence, titre de la feuille
// d'actions d'une ligne et libellé d'une suppression lancée depuis elle.
import type { ValeursFiche } from '../../core/types';

const CLES_PRIORITAIRES = [
  'numero_evenement',
  'numero_contrat',
  'immatriculation',
  'nom_complet',
  'designation',
  'libelle',
  'numero_dossier',
  'code_client',
  'code_produit',
  'reference_article',
  'numero',
];

const PREFIXES_CODE = /^(numero|reference|code)/;

function texteNonVide(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  return String(valeur).trim();
}

export function cleAffichage(fiche: ValeursFiche): string {
  for (const cle of CLES_PRIORITAIRES) {
    const texte = texteNonVide(fiche[cle]);
    if (texte !== '') return texte;
  }
  // L'ordre propre des clés de la fiche est celui des champs du catalogue.
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (!PREFIXES_CODE.test(cle)) continue;
    const texte = texteNonVide(valeur);
    if (texte !== '') return texte;
  }
  return String(fiche.id ?? '');
}
