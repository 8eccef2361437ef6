// Dossiers semés sous l'interface pour les essais du suivi : trois demandes à défauts connus
// (passeport trop court et pièce critique avant dépôt, départ proche impayé au vol décalé) et une
// propre, avec leurs fiches des modules 2 à 5.
import type { Page } from '@playwright/test';
import { dateDuJour } from '../core/dates';
import { BLOCS } from '../core/regles-dossiers';
import { ajouterDansStore } from './base-page';

/** Date JJ/MM/AAAA à n jours d'aujourd'hui (heure locale, comme l'interface). */
function dans(n: number): string {
  const d = new Date();
  d.setDate(d.getDate() + n);
  return dateDuJour(d);
}

let numero = 0;
async function semer(page: Page, table: string, valeurs: Record<string, unknown>): Promise<void> {
  numero += 1;
  const instant = new Date(Date.UTC(2026, 0, 1, 0, 0, numero)).toISOString();
  await ajouterDansStore(page, table, {
    id: `00000000-0000-4000-8000-${String(numero).padStart(12, '0')}`,
    ...valeurs,
    est_exemple: false,
    est_formation: false,
    version_enregistrement: 1,
    cree_le: instant,
    modifie_le: instant,
  });
}

async function demande(page: Page, code: string, v: Record<string, unknown>): Promise<void> {
  await semer(page, 'demandes_visa', {
    code_dossier: code,
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: `F-${code}`,
    duree_jours: 10,
    montant_attendu: 1000,
    montant_verse: 1000,
    reste_a_payer: 0,
    statut: 'Déposé au consulat',
    ...v,
  });
}

async function pieces(page: Page, code: string, validite: string): Promise<void> {
  for (const [i, bloc] of BLOCS.entries())
    await semer(page, 'pieces_antirefus', {
      code_piece: `PCE-${code}-${i}`,
      date_validite: validite,
      code_dossier: code,
      bloc_consulaire: bloc,
      intitule_piece: `Pièce ${bloc}`,
      controle_conformite: 'Original + Copie vérifiés',
      montant_attendu: 0,
      montant_verse: 0,
      reste_a_payer: 0,
      statut: 'Conforme 100 %',
    });
}

export async function semerDossiers(page: Page): Promise<void> {
  // Propre : départ dans 60 jours, passeport et pièces valides longtemps.
  await demande(page, 'SUIVI-PROPRE', {
    destination_consulat: 'Canada — Ottawa',
    date_depart: dans(60),
    nom_demandeur: 'Awa Propre',
    expiration_passeport: dans(900),
  });
  await pieces(page, 'SUIVI-PROPRE', dans(800));
  // Passeport trop court, pièce critique avant un dépôt dans 3 jours.
  await demande(page, 'SUIVI-PASSEPORT', {
    destination_consulat: 'France — TLScontact',
    date_depart: dans(40),
    nom_demandeur: 'Jean Passeport',
    telephone_demandeur: '+242060000001',
    numero_passeport: 'OA0099887',
    expiration_passeport: dans(70),
  });
  await pieces(page, 'SUIVI-PASSEPORT', dans(800));
  await semer(page, 'pieces_antirefus', {
    code_piece: 'PCE-CRITIQUE',
    date_validite: dans(800),
    code_dossier: 'SUIVI-PASSEPORT',
    bloc_consulaire: 'Relevés bancaires 3 mois & Solde',
    intitule_piece: 'Relevés du mois dernier',
    controle_conformite: 'À corriger avant RDV',
    montant_attendu: 0,
    montant_verse: 0,
    reste_a_payer: 0,
    statut: 'Manquant critique',
  });
  await semer(page, 'rdv_biometrie', {
    code_rdv: 'RDV-DEPOT',
    date_rdv: dans(3),
    code_dossier: 'SUIVI-PASSEPORT',
    type_rdv: 'Biométrie & dépôt TLScontact / VFS',
    centre_heure: 'TLScontact Centre-Ville · 09h15',
    ref_convocation: 'TLS-1',
    montant_attendu: 100,
    montant_verse: 100,
    reste_a_payer: 0,
    statut: 'Confirmé',
  });
  // Départ dans 10 jours : impayé, vol décalé, entretien après le départ, budget négatif.
  await demande(page, 'SUIVI-DEPART', {
    destination_consulat: 'États-Unis — Ambassade US',
    date_depart: dans(10),
    nom_demandeur: 'Marie Départ',
    montant_verse: 400,
    reste_a_payer: 600,
  });
  await pieces(page, 'SUIVI-DEPART', dans(800));
  await semer(page, 'rdv_biometrie', {
    code_rdv: 'RDV-TARD',
    date_rdv: dans(12),
    code_dossier: 'SUIVI-DEPART',
    type_rdv: 'Entretien consulaire (Ambassade)',
    centre_heure: 'Ambassade US · 08h30',
    ref_convocation: 'US-1',
    montant_attendu: 0,
    montant_verse: 0,
    reste_a_payer: 0,
    statut: 'Confirmé',
  });
  await semer(page, 'depart_logistique', {
    code_prestation: 'DEP-VOL',
    date_prestation: dans(11),
    code_dossier: 'SUIVI-DEPART',
    volet_depart: "Réservation billet d'avion A/R",
    prestataire_nom: 'Air France',
    reference_contrat: 'PNR-1',
    montant_attendu: 500,
    montant_verse: 500,
    reste_a_payer: 0,
    statut: 'Réservé annulable',
  });
  await semer(page, 'budget_visa', {
    reference_mvt: 'FIN-1',
    date_mvt: dans(-5),
    code_dossier: 'SUIVI-DEPART',
    type_mouvement: 'Sortie',
    poste_visa: 'Frais consulaires & TLS / VFS',
    designation: 'Frais consulaires',
    mode_paiement: 'Espèces',
    montant_mvt: 300,
    statut: 'Payé',
  });
}
