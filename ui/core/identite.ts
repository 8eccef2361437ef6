// Identité de l'application, figée à la construction : reprise par l'en-tête, le nom de la base,
// les sauvegardes, les instantanés Wi-Fi et les références des certificats.
export const IDENTITE = {
  nom: 'TOLVEX Orsenne',
  finalite:
    "TOLVEX Orsenne : Pilotage complet et 100 % hors ligne d'une démarche de visa (Schengen, États-Unis B1/B2, Asie, Canada, Royaume-Uni) jusqu'au départ — demandes et consulats, checklist anti-refus des pièces obligatoires, rendez-vous biométriques TLS/VFS et entretiens, réservations, assurance voyage et logistique de départ, budget global et devises.",
  identifiantPaquet: 'com.tolvex.orsenne',
  // Code produit à trois lettres : noms de fichiers (en minuscules) et références CERT-KRN- / DIPL-KRN-.
  prefixeHwid: 'KRN',
  version: '1.0.1',
} as const;

export type Identite = typeof IDENTITE;
