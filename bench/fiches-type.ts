// Fiches de demande de visa (module 1) des bancs : valeurs saisies, et fiche telle que stockée.
import { nouvelUuid } from '../ui/core/uuid';

/** Valeurs de la i-ième demande type, sans métadonnées ni champ calculé. */
export function valeursDemande(i: number) {
  return {
    code_dossier: `DOS-2026-${String(i).padStart(5, '0')}`,
    destination_consulat: 'France / Espace Schengen — TLScontact Brazzaville',
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: `FRA1BRA${i}`,
    date_depart: '18/02/2027',
    duree_jours: 21,
    montant_attendu: 85000,
    montant_verse: i % 85000,
    statut: 'Constitution dossier',
    observations:
      'Vérifier la stricte concordance des dates entre vol, hôtel et assurance 30 000 €.',
  };
}

/** La même demande stockée : reste à payer, identifiants neufs, version 1, non exemple. */
export function ficheDemande(i: number, instant = new Date().toISOString()) {
  return {
    ...valeursDemande(i),
    reste_a_payer: 85000 - (i % 85000),
    id: nouvelUuid(),
    op_uuid: nouvelUuid(),
    version_enregistrement: 1,
    cree_le: instant,
    modifie_le: instant,
    est_exemple: false,
    est_formation: false,
  };
}
