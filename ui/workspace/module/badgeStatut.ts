// Couleur du badge d'un statut : le premier groupe de mots trouvé l'emporte, bleu sinon.
export type CouleurBadge = 'vert' | 'orange' | 'rouge' | 'gris' | 'bleu';

const REGLES: readonly [readonly string[], CouleurBadge][] = [
  [['pay', 'valid', 'term', 'actif', 'service', 'confirm'], 'vert'],
  [['attent', 'cours', 'bas', 'planif', 'garage', 'suivi'], 'orange'],
  [['annul', 'rejet', 'retard', 'suspend'], 'rouge'],
  [['archiv'], 'gris'],
];

export function couleurBadgeStatut(statut: unknown): CouleurBadge {
  const texte = String(statut ?? '').toLowerCase();
  for (const [mots, couleur] of REGLES) {
    if (mots.some((mot) => texte.includes(mot))) return couleur;
  }
  return 'bleu';
}
