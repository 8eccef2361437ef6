// Écriture dans le presse-papiers : l'API asynchrone quand elle existe (contexte sécurisé),
// sinon une zone de texte sélectionnée et copiée. Un échec n'est jamais signalé.
export async function copierTexte(texte: string): Promise<void> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(texte);
      return;
    }
  } catch {
    // repli ci-dessous
  }
  try {
    const zone = document.createElement('textarea');
    zone.value = texte;
    zone.setAttribute('readonly', '');
    zone.style.position = 'fixed';
    zone.style.opacity = '0';
    document.body.appendChild(zone);
    zone.select();
    document.execCommand('copy');
    zone.remove();
  } catch {
    // sans presse-papiers : rien à signaler
  }
}
