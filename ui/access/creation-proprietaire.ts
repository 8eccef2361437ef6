// Création du compte propriétaire et des paramètres de l'organisation au premier démarrage.
// Compte, paramètres et entrée INITIALISATION sont écrits dans une seule transaction : un échec
// ne laisse pas un propriétaire sans journal, ni un journal sans propriétaire.
import { horodatageIso } from '../core/horodatage';
import { paysParCode, reglagesPays } from '../core/pays';
import { nouvelUuid } from '../core/uuid';
import { base } from '../store/base';
import { ajouterJournal } from '../store/journal';
import { ecrireValeur } from '../store/tables';
import { STRUCTURE_DEFAUT, type Structure } from '../core/structure';
import { TABLE_COMPTES, type Compte } from './compte';
import { nouveauSel } from './hachage-calcul';
import { FORMAT_PIN } from './verification-connexion';

/** Champs saisis sur l'écran de configuration (ceux du brouillon, sans le PIN). */
export interface SaisieConfiguration {
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

/** Premier défaut de la saisie, dans l'ordre de contrôle ; null quand tout est valide. */
export function erreurConfiguration(identifiant: string, pin: string): string | null {
  if (identifiant.trim() === '') return "L'identifiant Propriétaire est obligatoire.";
  if (!FORMAT_PIN.test(pin)) return 'Le code PIN doit comporter exactement 6 chiffres.';
  return null;
}

export function structureInitiale(saisie: SaisieConfiguration): Structure {
  return {
    ...STRUCTURE_DEFAUT,
    nomOrganisme: saisie.nomOrganisme.trim() || 'Mon Entreprise',
    niveaux: [],
    ...reglagesPays(paysParCode(saisie.paysCode)),
    villeSignature: saisie.villeSignature.trim() || 'Brazzaville',
    signataireTitre: '',
    signataireNom: saisie.signataireNom.trim(),
    signataireFonction: saisie.signataireFonction.trim() || 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}

/** Écrit le propriétaire, les paramètres et l'entrée INITIALISATION ; rend le compte créé. */
export async function creerProprietaire(
  identifiantSaisi: string,
  pin: string,
  structure: Structure,
  hacher: (secret: string, selHex: string) => Promise<string>,
): Promise<Compte> {
  const identifiant = identifiantSaisi.trim();
  const sel_hex = nouveauSel();
  const pin_hash_hex = await hacher(pin, sel_hex);
  const compte: Compte = {
    id: nouvelUuid(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: structure.signataireNom || identifiant,
    role: 'proprietaire',
    sel_hex,
    pin_hash_hex,
    actif: true,
    cree_le: horodatageIso(),
  };
  const db = base();
  await db.transaction('rw', [db.table(TABLE_COMPTES), db.parametres, db.journal], async () => {
    // Garde contre un second propriétaire (deux fenêtres ouvertes sur une base vide).
    if ((await db.table(TABLE_COMPTES).count()) > 0)
      throw new Error('Un compte existe déjà sur cet appareil.');
    await db.table(TABLE_COMPTES).put(compte);
    await ecrireValeur('parametres', 'structure', structure);
    await ajouterJournal(identifiant, 'INITIALISATION', 'appareil_maitre', structure.nomOrganisme);
  });
  return compte;
}
