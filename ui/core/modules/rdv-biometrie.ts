// Module 3 : les rendez-vous de biométrie, d'entretien et de retrait liés à un dossier.
import { codeAuto } from '../codes';
import { dateDuJour } from '../dates';
import { compterStatut, nombreFiches } from '../indicateurs';
import type { DefinitionModule } from '../types';
import { CHAMP_DOSSIER_VISA, champsReglement, INDICATEURS_REGLEMENT } from './communs';

export const MODULE_RDV_BIOMETRIE: DefinitionModule = {
  id: 'module3',
  nom: 'Rendez-vous TLS, VFS et ambassade',
  nomCourt: 'Rendez-vous',
  icone: 'calendrier',
  table: 'rdv_biometrie',
  objetCentral: 'Rendez-vous consulaire',
  champs: [
    {
      cle: 'code_rdv',
      libelle: 'Réf. RDV',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: codeAuto('RDV'),
    },
    {
      cle: 'date_rdv',
      libelle: 'Date rendez-vous',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: dateDuJour,
    },
    CHAMP_DOSSIER_VISA,
    {
      cle: 'type_rdv',
      libelle: 'Type convocation',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Biométrie & dépôt TLScontact / VFS',
        'Entretien consulaire (Ambassade)',
        "Attestation d'accueil / Mairie",
        'Vaccins & Visite médicale',
        'Retrait passeport & contrôle vignette',
        'Dépôt pièce complémentaire',
      ],
    },
    { cle: 'centre_heure', libelle: 'Centre & Horaire', type: 'texte', obligatoire: true },
    {
      cle: 'ref_convocation',
      libelle: 'N° convocation',
      type: 'texte',
      obligatoire: true,
      court: true,
    },
    ...champsReglement('Frais centre', 'Déjà réglé', 'Reste frais'),
    {
      cle: 'statut',
      libelle: 'Statut RDV',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Confirmé', 'À réserver', 'Prioritaire', 'Effectué'],
    },
    { cle: 'observations', libelle: 'Consignes & questions clés', type: 'textarea' },
  ],
  colonnes: ['code_rdv', 'date_rdv', 'code_dossier', 'type_rdv', 'centre_heure', 'montant_attendu'],
  triDefaut: { colonne: 'date_rdv', sens: 'asc' },
  indicateurs: [
    ...INDICATEURS_REGLEMENT,
    { libelle: 'Rendez-vous (Confirmé)', formule: compterStatut('Confirmé') },
    { libelle: 'Total rendez-vous', formule: nombreFiches },
  ],
  documents: [
    {
      id: 'feuille-convocations-visa-a4',
      nom: 'Calendrier des convocations consulaires et préparation entretien A4',
      format: 'A4',
      signable: true,
    },
  ],
  exemples: [
    {
      code_rdv: 'RDV-KRN-201',
      date_rdv: '22/01/2027',
      code_dossier: 'KRN-2026-001',
      type_rdv: 'Biométrie & dépôt TLScontact / VFS',
      centre_heure: 'TLScontact Centre-Ville · 09h15 précises',
      ref_convocation: 'TLS-BZV-2027-7742',
      montant_attendu: 26500,
      montant_verse: 26500,
      statut: 'Confirmé',
      observations:
        "Arriver 20 min avant ; classer les pièces exactement dans l'ordre de la fiche récapitulative France-Visas.",
    },
    {
      code_rdv: 'RDV-KRN-202',
      date_rdv: '10/03/2027',
      code_dossier: 'KRN-2026-002',
      type_rdv: 'Entretien consulaire (Ambassade)',
      centre_heure: 'Section Consulaire Ambassade US · 08h30',
      ref_convocation: 'US-B1B2-90318',
      montant_attendu: 0,
      montant_verse: 0,
      statut: 'Prioritaire',
      observations:
        'Réponses claires, directes et sincères sur le motif du voyage, le financement et la date exacte de retour.',
    },
    {
      code_rdv: 'RDV-KRN-203',
      date_rdv: '08/02/2027',
      code_dossier: 'KRN-2026-001',
      type_rdv: 'Retrait passeport & contrôle vignette',
      centre_heure: 'Guichet Retrait TLScontact · 14h00',
      ref_convocation: 'RET-BZV-2027-7742',
      montant_attendu: 0,
      montant_verse: 0,
      statut: 'À réserver',
      observations:
        "Vérifier immédiatement sur la vignette : orthographe du nom, n° passeport, dates d'entrée/sortie et nombre d'entrées.",
    },
  ],
};
