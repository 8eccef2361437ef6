// Contrôle des fiches reçues (sauvegarde restaurée, paquet importé) avant toute écriture :
// un seul élément inutilisable fait refuser le fichier entier.

/**
 * Défaut d'une version reçue, ou undefined si elle est utilisable. Au-delà du plus grand entier
 * exact, une copie gagnerait tous les échanges (le serveur Wi-Fi refuse déjà ces versions).
 */
export function defautVersion(version: unknown): string | undefined {
  if (version === undefined) return undefined;
  if (!(Number.isInteger(version) && (version as number) >= 0))
    return 'version_enregistrement invalide';
  if (!Number.isSafeInteger(version))
    return `version_enregistrement ${String(version)} au-delà de ${Number.MAX_SAFE_INTEGER}`;
  return undefined;
}

/** Défaut d'un élément d'une table reçue, ou undefined s'il est utilisable. */
function defautFiche(element: unknown): string | undefined {
  if (!estObjet(element)) return "ce n'est pas une fiche";
  if (typeof element.id !== 'string') return 'identifiant texte absent';
  return defautVersion(element.version_enregistrement);
}

/**
 * Vérifie chaque élément d'une table reçue ; rend le premier défaut sous la forme
 * « table « x », élément n (fiche « id ») : raison » (n compté à partir de 1), ou undefined.
 */
export function defautTableRecue(table: string, elements: readonly unknown[]): string | undefined {
  for (const [position, element] of elements.entries()) {
    const defaut = defautFiche(element);
    if (!defaut) continue;
    const id =
      estObjet(element) && typeof element.id === 'string' ? ` (fiche « ${element.id} »)` : '';
    return `table « ${table} », élément ${position + 1}${id} : ${defaut}`;
  }
  return undefined;
}

/** Objet JSON ordinaire (ni liste, ni null). */
export function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}
