// Profil de largeur d'un champ pour la mise en page du formulaire sur grand écran : son poids
// dans une ligne de 100.
import type { DefinitionChamp } from '../../../core/types';

export type ProfilLargeur = 'pleine_largeur' | 'compact' | 'modere' | 'genereux' | 'etendu';

export const POIDS_PROFIL: Record<ProfilLargeur, number> = {
  pleine_largeur: 100,
  compact: 10,
  modere: 20,
  genereux: 30,
  etendu: 40,
};

const PLEINE_LARGEUR =
  /observation|commentaire|remarque|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie/i;
const CLE_COMPACTE =
  /^(age|coefficient|coef|credits?(_ects|_valides)?|seuil(_alerte|_mini)?|nb_.*|nombre_.*|quantite(_stock)?|qte|effectif(_presents)?|nouveaux_visiteurs|taille_foyer|duree(_jours|_minutes)?|heures(_prevues)?|temps_compose|note(_obtenue|_visee)?|taux|pourcent(age)?|rang|etage|places|chambres|pax|score|code_postal|cp)$/i;
const LIBELLE_AGE = /(^|[^\p{L}])[âa]ge([^\p{L}]|$)/iu;
const NOMBRE_NON_COMPACT =
  /kilometr|compteur|annee|surface|superficie|montant|prix|cout|valeur|budget|solde|reste|verse|attendu|salaire|loyer|taxe/i;
const CLE_CODE = /^(code|ref|reference|numero|num|matricule)(_|$)/i;
const MOTS_GENEREUX =
  /adresse|rue|avenue|boulevard|voie|lieu|emplacement|etablissement|universite|centre|organisme|prestataire|fournisseur|grossiste|bailleur|compagnie|hotel|destination|consulat|departement|ministere|classe_therapeutique|categorie|rubrique|poste|volet|bloc|service|guichet|chapitre|procedure|itineraire|trajet|bien|logement|immeuble|fonction|signataire_fonction|mutuelle|entite/i;
const MOTS_ETENDUS =
  /nom_complet|nom_prenom|client_nom|patient_nom|conducteur_nom|nom_patient|nom_client|nom_fidele|nom_organisme|nom_structure|signataire_nom|chauffeur|beneficiaire|employe|salarie|fidele|responsable|prescripteur|enseignant|designation|intitule|libelle|motif|sujet|theme|objet|formation|matiere|medicament|article|prestation|evenement|email|courriel/i;
const LIBELLE_ADRESSE = /(^|[^\p{L}])adresse([^\p{L}]|$)/iu;
const MOTS_MODERES =
  /ville|commune|localite|quartier|cellule|pays|zone|telephone|tel|whatsapp|date|statut|etat|mode_|sens|type_|session|serie|niveau|salle|amphi|rayon|creneau|plaque|immatriculation|lot|code|ref|reference|numero|num|matricule|civilite|sexe|genre|pin|identifiant|kilometr|surface|superficie/i;
const LIBELLE_MODERE = /(^|[^\p{L}])(ville|commune|localité|téléphone)([^\p{L}]|$)/iu;

export function profilLargeur(champ: DefinitionChamp): ProfilLargeur {
  const cle = champ.cle;
  const libelle = champ.libelle;
  if (champ.type === 'textarea' || PLEINE_LARGEUR.test(cle)) return 'pleine_largeur';
  if (CLE_COMPACTE.test(cle) || LIBELLE_AGE.test(libelle)) return 'compact';
  if ((champ.type === 'entier' || champ.type === 'decimal') && !NOMBRE_NON_COMPACT.test(cle))
    return 'compact';
  if (['date', 'montant', 'calcule', 'statut', 'booleen'].includes(champ.type)) return 'modere';
  if (CLE_CODE.test(cle) || champ.type === 'reference') return 'modere';
  if (champ.type === 'select') {
    return champ.options.some((o) => o.length > 24) || MOTS_GENEREUX.test(cle)
      ? 'genereux'
      : 'modere';
  }
  if (MOTS_ETENDUS.test(cle) || /nom complet/i.test(libelle)) return 'etendu';
  if (MOTS_GENEREUX.test(cle) || LIBELLE_ADRESSE.test(libelle)) return 'genereux';
  if (MOTS_MODERES.test(cle) || LIBELLE_MODERE.test(libelle)) return 'modere';
  if (champ.court) return 'modere';
  return 'genereux';
}

export function poidsChamp(champ: DefinitionChamp): number {
  return POIDS_PROFIL[profilLargeur(champ)];
}
