// Module 2 : la checklist anti-refus des pièces justificatives d'un dossier.
import { codeAuto } from '../codes';
import { dateDuJour } from '../dates';
import { compterStatut, nombreFiches } from '../indicateurs';
import type { DefinitionModule } from '../types';
import { CHAMP_DOSSIER_VISA, champsReglement, INDICATEURS_REGLEMENT } from './communs';

export const MODULE_PIECES_ANTIREFUS: DefinitionModule = {
  id: 'module2',
  nom: 'Checklist anti-refus et pièces',
  nomCourt: 'Pièces Anti-Refus',
  icone: 'inventaire',
  table: 'pieces_antirefus',
  objetCentral: 'Pièce justificative visa',
  champs: [
    {
      cle: 'code_piece',
      libelle: 'Réf. pièce',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: codeAuto('CAI'),
    },
    {
      cle: 'date_validite',
      libelle: 'Date échéance / validité',
      type: 'date',
      obligatoire: true,
      court: true,
      auto: dateDuJour,
    },
    CHAMP_DOSSIER_VISA,
    {
      cle: 'bloc_consulaire',
      libelle: 'Bloc consulaire',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Passeport (> 6 mois) & Photos',
        'Situation pro (Travail / RCCM)',
        'Relevés bancaires 3 mois & Solde',
        'Hébergement (Accueil / Hôtel)',
        'Assurance voyage (30 000 €)',
        'Vol A/R & Itinéraire cohérent',
      ],
    },
    { cle: 'intitule_piece', libelle: 'Document précis', type: 'texte', obligatoire: true },
    {
      cle: 'controle_conformite',
      libelle: 'Contrôle qualité',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Original + Copie vérifiés',
        'Dates alignées au jour près',
        'Cachet & signature valides',
        'À corriger avant RDV',
      ],
    },
    ...champsReglement('Coût obtention', 'Déjà payé', 'Reste coût'),
    {
      cle: 'statut',
      libelle: 'Statut pièce',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Conforme 100 %', 'En cours', 'Manquant critique', 'Vérifié'],
    },
    { cle: 'observations', libelle: 'Point vigilance anti-refus', type: 'textarea' },
  ],
  colonnes: [
    'code_piece',
    'date_validite',
    'code_dossier',
    'bloc_consulaire',
    'intitule_piece',
    'montant_attendu',
  ],
  triDefaut: { colonne: 'date_validite', sens: 'asc' },
  indicateurs: [
    ...INDICATEURS_REGLEMENT,
    { libelle: 'Pièces Anti-Refus (Conforme 100 %)', formule: compterStatut('Conforme 100 %') },
    { libelle: 'Total pièces anti-refus', formule: nombreFiches },
  ],
  documents: [
    {
      id: 'audit-antirefus-visa-a4',
      nom: 'Checklist complète anti-refus avant dépôt consulaire A4',
      format: 'A4',
      signable: true,
    },
  ],
  exemples: [
    {
      code_piece: 'PCE-KRN-101',
      date_validite: '10/01/2027',
      code_dossier: 'KRN-2026-001',
      bloc_consulaire: 'Relevés bancaires 3 mois & Solde',
      intitule_piece: 'Relevés bancaires originaux tamponnés (3 derniers mois) + 3 bulletins paie',
      controle_conformite: 'Cachet & signature valides',
      montant_attendu: 5000,
      montant_verse: 5000,
      statut: 'Conforme 100 %',
      observations:
        'Aucun dépôt massif suspect de dernière minute ; solde cohérent avec le séjour de 21 jours.',
    },
    {
      code_piece: 'PCE-KRN-102',
      date_validite: '15/01/2027',
      code_dossier: 'KRN-2026-001',
      bloc_consulaire: 'Assurance voyage (30 000 €)',
      intitule_piece: 'Attestation assurance santé-rapatriement Schengen 30 000 € (sans franchise)',
      controle_conformite: 'Dates alignées au jour près',
      montant_attendu: 28000,
      montant_verse: 28000,
      statut: 'Conforme 100 %',
      observations: 'Couvre exactement du 18/02/2027 au 15/03/2027 avec marge de 4 jours incluse.',
    },
    {
      code_piece: 'PCE-KRN-103',
      date_validite: '12/01/2027',
      code_dossier: 'KRN-2026-001',
      bloc_consulaire: 'Situation pro (Travail / RCCM)',
      intitule_piece: 'Attestation de travail + Titre de congé signé mentionnant date de reprise',
      controle_conformite: 'À corriger avant RDV',
      montant_attendu: 0,
      montant_verse: 0,
      statut: 'Manquant critique',
      observations:
        'Indispensable pour prouver la volonté de retour ; faire signer par la Direction RH lundi.',
    },
  ],
};
