// Module 1 : les demandes de visa et leurs consulats, fiches centrales auxquelles les autres renvoient.
import { codeAuto } from '../codes';
import { dateDuJour } from '../dates';
import { normaliserTelephone } from '../telephone';
import { compterStatut, nombreFiches } from '../indicateurs';
import type { DefinitionModule } from '../types';
import { champsReglement, INDICATEURS_REGLEMENT } from './communs';

export const MODULE_DEMANDES_VISA: DefinitionModule = {
  id: 'module1',
  nom: 'Demandes de visa et consulats',
  nomCourt: 'Demandes',
  icone: 'document',
  table: 'demandes_visa',
  objetCentral: 'Dossier visa consulaire',
  champs: [
    {
      cle: 'code_dossier',
      libelle: 'Code dossier',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: codeAuto('DOS'),
    },
    { cle: 'destination_consulat', libelle: 'Pays & Consulat', type: 'texte', obligatoire: true },
    {
      cle: 'type_visa',
      libelle: 'Catégorie visa',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Schengen Court Séjour (C)',
        'États-Unis B1/B2 (DS-160)',
        'Asie (Chine / Japon / Dubaï)',
        'Canada / Royaume-Uni',
        'Affaires / Conférence',
        'Visite familiale / Tourisme',
      ],
    },
    {
      cle: 'numero_formulaire',
      libelle: 'N° formulaire officiel',
      type: 'texte',
      obligatoire: true,
      court: true,
    },
    {
      cle: 'date_depart',
      libelle: 'Date départ prévue',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: dateDuJour,
    },
    {
      cle: 'duree_jours',
      libelle: 'Durée séjour (j)',
      type: 'entier',
      obligatoire: true,
      court: true,
    },
    ...champsReglement('Frais visa & centre', 'Déjà réglé', 'Reste frais'),
    {
      cle: 'statut',
      libelle: 'Statut dossier',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: [
        'Constitution dossier',
        'RDV biométrie pris',
        'Déposé au consulat',
        'Visa accordé',
        'Complément demandé',
      ],
    },
    { cle: 'observations', libelle: 'Points anti-refus & suivi', type: 'textarea' },
    // Demandeur : facultatif, les fiches enregistrées sans lui restent valides (lues vides).
    { cle: 'nom_demandeur', libelle: 'Demandeur (nom et prénoms)', type: 'texte' },
    {
      cle: 'telephone_demandeur',
      libelle: 'Téléphone / WhatsApp du demandeur',
      type: 'texte',
      normaliser: normaliserTelephone,
    },
    { cle: 'numero_passeport', libelle: 'N° passeport', type: 'texte' },
    { cle: 'expiration_passeport', libelle: 'Expiration passeport', type: 'date' },
  ],
  colonnes: [
    'code_dossier',
    'destination_consulat',
    'type_visa',
    'date_depart',
    'duree_jours',
    'montant_attendu',
  ],
  triDefaut: { colonne: 'date_depart', sens: 'asc' },
  indicateurs: [
    ...INDICATEURS_REGLEMENT,
    { libelle: 'Demandes (Constitution dossier)', formule: compterStatut('Constitution dossier') },
    { libelle: 'Total demandes', formule: nombreFiches },
  ],
  documents: [
    {
      id: 'fiche-dossier-visa-a4',
      nom: 'Fiche de suivi consulaire et calendrier anti-refus A4',
      format: 'A4',
      signable: true,
    },
  ],
  exemples: [
    {
      code_dossier: 'KRN-2026-001',
      destination_consulat: 'France / Espace Schengen — TLScontact Brazzaville',
      type_visa: 'Schengen Court Séjour (C)',
      numero_formulaire: 'FRA1BRA202684519',
      date_depart: '18/02/2027',
      duree_jours: 21,
      montant_attendu: 85000,
      montant_verse: 85000,
      statut: 'RDV biométrie pris',
      observations:
        'Motif mission affaires + visite ; vérifier la stricte concordance des dates entre vol, hôtel et assurance 30 000 €.',
    },
    {
      code_dossier: 'KRN-2026-002',
      destination_consulat: 'États-Unis — Ambassade US (DS-160 B1/B2)',
      type_visa: 'États-Unis B1/B2 (DS-160)',
      numero_formulaire: 'AA00D9K4M2',
      date_depart: '12/05/2027',
      duree_jours: 14,
      montant_attendu: 118000,
      montant_verse: 118000,
      statut: 'Constitution dossier',
      observations:
        "Page de confirmation DS-160 imprimée ; justificatifs d'attaches professionnelles et familiales prêts pour l'entretien.",
    },
    {
      code_dossier: 'KRN-2026-003',
      destination_consulat: 'Chine (Canton / Foire) — Centre Visa Asie',
      type_visa: 'Asie (Chine / Japon / Dubaï)',
      numero_formulaire: 'CHN-M-2026-441',
      date_depart: '10/04/2027',
      duree_jours: 12,
      montant_attendu: 95000,
      montant_verse: 45000,
      statut: 'Constitution dossier',
      observations:
        "Lettre d'invitation officielle fournisseur chinois avec tampon rouge attendue sous 5 jours.",
    },
  ],
};
