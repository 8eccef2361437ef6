// Module 5 : les mouvements du budget visa (entrées, sorties) avec leurs justificatifs et devises.
import { estEntree } from '../calculs';
import { codeAuto } from '../codes';
import { dateDuJour } from '../dates';
import { compterStatut, soldeMouvements, sommeNonAnnulees } from '../indicateurs';
import type { DefinitionModule } from '../types';
import { CHAMP_DOSSIER_VISA } from './communs';

export const MODULE_BUDGET_VISA: DefinitionModule = {
  id: 'module5',
  nom: 'Budget visa, justificatifs et devises',
  nomCourt: 'Budget Visa',
  icone: 'banque',
  table: 'budget_visa',
  objetCentral: 'Opération budget visa',
  champs: [
    {
      cle: 'reference_mvt',
      libelle: 'Réf. pièce',
      type: 'texte',
      obligatoire: true,
      court: true,
      auto: codeAuto('CAI'),
    },
    { cle: 'date_mvt', libelle: 'Date opération', type: 'date', obligatoire: true, court: true, auto: dateDuJour },
    CHAMP_DOSSIER_VISA,
    {
      cle: 'type_mouvement',
      libelle: 'Sens flux',
      type: 'select',
      obligatoire: true,
      court: true,
      options: ['Entrée', 'Sortie'],
    },
    {
      cle: 'poste_visa',
      libelle: 'Poste démarche',
      type: 'select',
      obligatoire: true,
      court: true,
      options: [
        'Provision voyage / Épargne',
        'Frais consulaires & TLS / VFS',
        'Assurance voyage & Vaccins',
        'Billet d\'avion & Hébergement',
        'Légalisations, photos & traductions',
        'Allocation devises / Argent poche',
      ],
    },
    { cle: 'designation', libelle: 'Libellé précis', type: 'texte', obligatoire: true },
    {
      cle: 'mode_paiement',
      libelle: 'Mode règlement',
      type: 'select',
      obligatoire: true,
      court: true,
      options: ['Carte bancaire', 'Espèces', 'Virement bancaire', 'MTN Mobile Money', 'Airtel Money', 'Orange Money'],
    },
    { cle: 'montant_mvt', libelle: 'Montant', type: 'montant', obligatoire: true, court: true },
    {
      cle: 'statut',
      libelle: 'Statut',
      type: 'statut',
      obligatoire: true,
      court: true,
      options: ['Payé', 'Encaissé', 'Remboursable', 'Prévu'],
    },
    { cle: 'observations', libelle: 'Quittance & taux de change', type: 'textarea' },
  ],
  colonnes: ['reference_mvt', 'date_mvt', 'type_mouvement', 'poste_visa', 'designation', 'mode_paiement'],
  triDefaut: { colonne: 'date_mvt', sens: 'desc' },
  indicateurs: [
    { libelle: 'Total entrées', formule: sommeNonAnnulees('montant_mvt', estEntree), estMontant: true },
    { libelle: 'Total sorties', formule: sommeNonAnnulees('montant_mvt', (f) => !estEntree(f)), estMontant: true },
    { libelle: 'Solde net', formule: soldeMouvements('montant_mvt'), estMontant: true },
    { libelle: 'Budget Visa (Payé)', formule: compterStatut('Payé') },
  ],
  documents: [
    {
      id: 'bilan-budget-visa-a4',
      nom: 'Récapitulatif financier complet des frais de visa et de départ A4',
      format: 'A4',
      signable: true,
    },
  ],
  exemples: [
    {
      reference_mvt: 'FIN-KRN-401',
      date_mvt: '12/11/2026',
      code_dossier: 'KRN-2026-001',
      type_mouvement: 'Entrée',
      poste_visa: 'Provision voyage / Épargne',
      designation: 'Enveloppe globale dédiée visa Schengen, billet et séjour',
      mode_paiement: 'Virement bancaire',
      montant_mvt: 2200000,
      statut: 'Encaissé',
      observations: 'Provision justifiée par épargne salariale régulière sur les 6 derniers mois.',
    },
    {
      reference_mvt: 'FIN-KRN-402',
      date_mvt: '20/11/2026',
      code_dossier: 'KRN-2026-001',
      type_mouvement: 'Sortie',
      poste_visa: 'Frais consulaires & TLS / VFS',
      designation: 'Frais dossier visa Schengen (90 €) + Frais de service TLScontact',
      mode_paiement: 'Carte bancaire',
      montant_mvt: 85000,
      statut: 'Payé',
      observations: 'Quittance imprimée jointe à la convocation biométrique.',
    },
    {
      reference_mvt: 'FIN-KRN-403',
      date_mvt: '25/11/2026',
      code_dossier: 'KRN-2026-001',
      type_mouvement: 'Sortie',
      poste_visa: 'Assurance voyage & Vaccins',
      designation: 'Police assurance voyage Schengen 30 000 € (remboursable en cas de refus)',
      mode_paiement: 'MTN Mobile Money',
      montant_mvt: 28000,
      statut: 'Remboursable',
      observations: "Clause de remboursement intégral sur présentation d'avis consulaire vérifiée.",
    },
  ],
};
