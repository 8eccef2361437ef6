// Module 4 : les preuves de voyage et la logistique de départ (vols, hôtel, assurance, vaccins).
import { codeAuto } from '../codes';
import { dateDuJour } from '../dates';
import { compterStatut, nombreFiches } from '../indicateurs';
import type { DefinitionModule } from '../types';
import { CHAMP_DOSSIER_VISA, champsReglement, INDICATEURS_REGLEMENT } from './communs';

export const MODULE_DEPART_LOGISTIQUE: DefinitionModule = {
  id: 'module4',
  nom: 'Réservations, assurance et départ',
  nomCourt: 'Départ',
  icone: 'equipe',
  table: 'depart_logistique',
  objetCentral: 'Preuve voyage & départ',
  champs: [
    {
      cle: 'code_prestation',
      libelle: 'Réf. preuve',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: codeAuto('DEP'),
    },
    {
      cle: 'date_prestation',
      libelle: 'Date vol / effet',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: dateDuJour,
    },
    CHAMP_DOSSIER_VISA,
    {
      cle: 'volet_depart',
      libelle: 'Volet départ',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        "Réservation billet d'avion A/R",
        "Hôtel / Attestation d'accueil",
        'Assurance santé / rapatriement',
        'Carnet vaccinal & Certificats',
        'Devises & Carte bancaire',
        'Bagages, douane & transferts',
      ],
    },
    { cle: 'prestataire_nom', libelle: 'Compagnie / Hôtel', type: 'texte', obligatoire: true },
    {
      cle: 'reference_contrat',
      libelle: 'PNR / N° police',
      type: 'texte',
      obligatoire: true,
      court: true,
    },
    ...champsReglement('Coût prévu', 'Déjà payé', 'Reste à régler'),
    {
      cle: 'statut',
      libelle: 'Statut volet',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Réservé annulable', 'Confirmé / Émis', 'En attente visa', 'Prêt embarquement'],
    },
    { cle: 'observations', libelle: 'Conditions annulation & notes', type: 'textarea' },
  ],
  colonnes: [
    'code_prestation',
    'date_prestation',
    'code_dossier',
    'volet_depart',
    'prestataire_nom',
    'montant_attendu',
  ],
  triDefaut: { colonne: 'date_prestation', sens: 'asc' },
  indicateurs: [
    ...INDICATEURS_REGLEMENT,
    { libelle: 'Départ (Réservé annulable)', formule: compterStatut('Réservé annulable') },
    { libelle: 'Total départ', formule: nombreFiches },
  ],
  documents: [
    {
      id: 'feuille-depart-embarquement-a4',
      nom: 'Dossier complet de départ, vols, hôtel et contrôle frontière A4',
      format: 'A4',
      signable: true,
    },
  ],
  exemples: [
    {
      code_prestation: 'DEP-KRN-301',
      date_prestation: '18/02/2027',
      code_dossier: 'KRN-2026-001',
      volet_depart: "Réservation billet d'avion A/R",
      prestataire_nom: 'Air France — Vol BZV ⇄ Paris CDG (Aller-Retour)',
      reference_contrat: 'PNR-AF894K',
      montant_attendu: 685000,
      montant_verse: 25000,
      statut: 'Réservé annulable',
      observations:
        'Ne jamais payer un billet non remboursable avant obtention du visa ; émission définitive après retrait passeport.',
    },
    {
      code_prestation: 'DEP-KRN-302',
      date_prestation: '19/02/2027',
      code_dossier: 'KRN-2026-001',
      volet_depart: "Hôtel / Attestation d'accueil",
      prestataire_nom: 'Hôtel Mercure Paris Centre (annulation gratuite)',
      reference_contrat: 'BKG-4481209',
      montant_attendu: 540000,
      montant_verse: 0,
      statut: 'Réservé annulable',
      observations:
        "Réservation nominative imprimée au nom exact du passeport ; annulation sans frais jusqu'au 16/02.",
    },
    {
      code_prestation: 'DEP-KRN-303',
      date_prestation: '18/02/2027',
      code_dossier: 'KRN-2026-001',
      volet_depart: 'Carnet vaccinal & Certificats',
      prestataire_nom: "Institut d'Hygiène — Carnet Jaune Fièvre Jaune",
      reference_contrat: 'OMS-2024-9912',
      montant_attendu: 15000,
      montant_verse: 15000,
      statut: 'Prêt embarquement',
      observations: 'Carnet jaune international valide à vie conservé avec le passeport en cabine.',
    },
  ],
};
