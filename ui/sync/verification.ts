// Contrôle des fiches reçues (sauvegarde restaurée, paquet importé) avant toute écriture :
// un seul élément inutilisable fait refuser le fichier entier.
/** Défaut d'un élément d'une table reçue, ou undefined s'il est utilisable. */
function defautFiche(element: unknown): string | undefined {
  if (!estObjet(element)) return "ce n'est pas une fiche";
  const { id, version_enregistrement: version } = element;
  if (typeof id !== 'string') return 'identifiant texte absent';
  if (version !== undefined && !(Number.isInteger(version) && (version as number) >= 0))
    return 'version_enregistrement invalide';
  return undefined;
}

/**
 * Vérifie chaque élément d'une table reçue ; rend le premier défaut sous la forme
 * « table « x », élément n : raison » (n compté à partir de 1), ou undefined.
 */
export function defautTableRecue(table: string, elements: readonly unknown[]): string | undefined {
  for (const [position, element] of elements.entries()) {
    const defaut = defautFiche(element);
    if (defaut) return `table « ${table} », élément ${position + 1} : ${defaut}`;
  }
  return undefined;
}

/** Objet JSON ordinaire (ni liste, ni null). */
export function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}
