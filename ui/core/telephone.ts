// Numéro de téléphone gardé en chiffres, avec un « + » permis en tête seulement.
export function normaliserTelephone(texte: string): string {
  const propre = texte.trim();
  const chiffres = propre.replace(/\D/g, '');
  return propre.startsWith('+') ? `+${chiffres}` : chiffres;
}
