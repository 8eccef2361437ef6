// Horodatage ISO 8601 UTC à la milliseconde avec Z final (24 caractères), forme unique des
// dates techniques : fiches, journal, pierres tombales, fichiers.
export function horodatageIso(instant: Date = new Date()): string {
  return instant.toISOString();
}
