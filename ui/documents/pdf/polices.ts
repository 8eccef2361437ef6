// Famille Roboto embarquée dans chaque PDF (régulier, Medium pour le gras, italiques), tirée du
// paquet de polices et intégrée au morceau de l'écrivain : chargée au premier document seulement.
import type { jsPDF } from 'jspdf';
import italique from '@expo-google-fonts/roboto/400Regular_Italic/Roboto_400Regular_Italic.ttf?inline';
import regulier from '@expo-google-fonts/roboto/400Regular/Roboto_400Regular.ttf?inline';
import medium from '@expo-google-fonts/roboto/500Medium/Roboto_500Medium.ttf?inline';
import mediumItalique from '@expo-google-fonts/roboto/500Medium_Italic/Roboto_500Medium_Italic.ttf?inline';

export const FAMILLE = 'Roboto';

// Adresse de données -> Base64 seul, calculé une fois par session.
const POLICES: readonly [string, string, string][] = [
  ['normal', 'Roboto-Regular', regulier],
  ['bold', 'Roboto-Medium', medium],
  ['italic', 'Roboto-Italic', italique],
  ['bolditalic', 'Roboto-MediumItalic', mediumItalique],
].map(([style, nom, adresse]) => [style, nom, adresse.slice(adresse.indexOf(',') + 1)]);

export function installerPolices(doc: jsPDF): void {
  for (const [style, nom, base64] of POLICES) {
    doc.addFileToVFS(`${nom}.ttf`, base64);
    doc.addFont(`${nom}.ttf`, FAMILLE, style);
  }
  doc.setFont(FAMILLE, 'normal');
}

/**
 * Octets du PDF terminé. Chaque police y reçoit son nom PostScript au dernier moment : renommée
 * plus tôt, l'écrivain ne la retrouvait plus et mesurait les textes avec les chasses de Times,
 * plus étroites que Roboto, d'où des lignes coupées trop tard qui débordaient de leurs cellules.
 */
export function octetsPdf(doc: jsPDF): Uint8Array {
  for (const [style, nom] of POLICES) {
    doc.setFont(FAMILLE, style);
    doc.getFont().fontName = nom;
  }
  return new Uint8Array(doc.output('arraybuffer'));
}
