// Dernière sauvegarde écrite, lue dans le journal (EXPORT_SAUVEGARDE) : de quand elle date, où elle
// est et sa taille, pour le rappel du tableau de bord et la carte des paramètres.
import { base } from '../store/base';

export interface DerniereSauvegarde {
  horodatage: string;
  chemin: string;
  octets?: number;
}

/** Au-delà de ce nombre de jours sans sauvegarde, le rappel passe en alerte. */
export const JOURS_AVANT_ALERTE = 7;

export async function lireDerniereSauvegarde(): Promise<DerniereSauvegarde | null> {
  const entrees = await base().journal.where('action').equals('EXPORT_SAUVEGARDE').toArray();
  const derniere = entrees.reduce<(typeof entrees)[number] | undefined>(
    (a, e) => (!a || e.ordre > a.ordre ? e : a),
    undefined,
  );
  if (!derniere) return null;
  const octets = /(?:^|;)octets=(\d+)/.exec(derniere.details)?.[1];
  return {
    horodatage: derniere.horodatage,
    chemin: derniere.cible,
    ...(octets !== undefined && { octets: Number(octets) }),
  };
}

/** Texte du rappel et s'il doit alerter (aucune sauvegarde, ou plus de 7 jours). */
export function rappelSauvegarde(
  derniere: DerniereSauvegarde | null,
  maintenant: Date = new Date(),
): { texte: string; alerte: boolean } {
  if (!derniere) return { texte: 'Aucune sauvegarde enregistrée à ce jour', alerte: true };
  const jours = Math.max(
    0,
    Math.floor((maintenant.getTime() - Date.parse(derniere.horodatage)) / 86_400_000),
  );
  const texte =
    jours === 0
      ? "Dernière sauvegarde aujourd'hui"
      : `Dernière sauvegarde il y a ${jours} jour${jours > 1 ? 's' : ''}`;
  return { texte, alerte: jours > JOURS_AVANT_ALERTE };
}

/** Taille lisible d'un fichier (« 4,2 Mo »). */
export function texteTaille(octets: number): string {
  if (octets < 1024 * 1024) return `${Math.max(1, Math.round(octets / 1024))} Ko`;
  return `${(octets / (1024 * 1024)).toLocaleString('fr-FR', { maximumFractionDigits: 1 })} Mo`;
}
