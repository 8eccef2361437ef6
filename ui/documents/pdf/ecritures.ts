// Écritures que Roboto ne couvre pas. L'arabe est dessiné, mesuré et coupé avec une police
// arabe (chargée seulement quand un texte en contient), par segments : formes contextuelles
// (formes de présentation B, ligatures lam-alef, par l'analyseur arabe de jsPDF) puis ordre
// visuel des segments de droite à gauche. Chaque émoji devient une marque visible. Tout caractère
// qu'aucune police n'a est relevé pour que le visualiseur le dise avant l'enregistrement.
import type { jsPDF } from 'jspdf';

const LETTRE_ARABE = '\\u0600-\\u06FF\\u0750-\\u077F\\u08A0-\\u08FF\\uFB50-\\uFDFF\\uFE70-\\uFEFF';
const ARABE = new RegExp(`[${LETTRE_ARABE}]`);
/** Segment de droite à gauche : lettres arabes, avec les blancs et signes pris entre elles. */
const SEGMENT_RTL = new RegExp(
  `[${LETTRE_ARABE}](?:[${LETTRE_ARABE}\\s\\u060C\\u061B\\u061F]*[${LETTRE_ARABE}])?`,
  'g',
);
const MARQUE = /\p{M}/u;
// Émoji en présentation d'image (😀, ❤️) avec ses modificateurs et ses liaisons ; ©, ® ou ™
// sont des caractères de texte que Roboto dessine.
const EMOJI =
  /\p{Regional_Indicator}{2}|(?:\p{Emoji_Presentation}|\p{Extended_Pictographic}\uFE0F)(?:\p{Emoji_Modifier}|\uFE0F|\u200D\p{Extended_Pictographic}\uFE0F?)*/gu;

export const POLICE_ARABE = 'NotoNaskhArabic';

/** Police arabe en Base64, installée par l'écrivain au premier document qui en a besoin. */
let policeArabe: string | null = null;

export function installerPoliceArabe(base64: string): void {
  policeArabe = base64;
}

export function contientArabe(texte: string): boolean {
  return ARABE.test(texte);
}

/**
 * Chaque émoji remplacé par une marque visible : un drapeau par son code de pays entre
 * crochets (« [FR] »), tout autre émoji par « [émoji] ». Aucune police monochrome légère ne les
 * couvre tous ; ainsi rien ne disparaît en silence.
 */
export function marquerEmojis(texte: string): string {
  return texte.replace(EMOJI, (e) => {
    const points = [...e].map((c) => c.codePointAt(0) ?? 0);
    if (points.length === 2 && points.every((p) => p >= 0x1f1e6 && p <= 0x1f1ff))
      return `[${points.map((p) => String.fromCharCode(p - 0x1f1e6 + 65)).join('')}]`;
    return '[émoji]';
  });
}

interface Segment {
  texte: string;
  arabe: boolean;
}

/** Graphèmes (lettre et ses marques) dans l'ordre inverse : l'ordre visuel d'un segment RTL. */
function inverser(texte: string): string {
  const unites: string[] = [];
  for (const c of texte)
    if (MARQUE.test(c) && unites.length > 0) unites[unites.length - 1] += c;
    else unites.push(c);
  return unites.reverse().join('');
}

/**
 * Segments d'une ligne dans l'ordre où ils se dessinent de gauche à droite. Les segments arabes
 * sont mis en formes contextuelles dans l'ordre logique puis inversés ; un paragraphe dont la
 * première lettre forte est arabe est de droite à gauche : ses segments se suivent à rebours.
 */
export function segmentsVisuels(ligne: string, formes: (t: string) => string): Segment[] {
  const segments: Segment[] = [];
  let fin = 0;
  for (const m of ligne.matchAll(SEGMENT_RTL)) {
    if (m.index > fin) segments.push({ texte: ligne.slice(fin, m.index), arabe: false });
    segments.push({ texte: inverser(formes(m[0])), arabe: true });
    fin = m.index + m[0].length;
  }
  if (fin < ligne.length) segments.push({ texte: ligne.slice(fin), arabe: false });
  const premiereForte = /[\p{L}]/u.exec(ligne)?.[0] ?? '';
  return contientArabe(premiereForte) ? segments.reverse() : segments;
}

interface Police {
  metadata: {
    widthOfString: (t: string, taille: number, espacement: number) => number;
    characterToGlyph: (code: number) => number;
  };
}

/**
 * Branche l'écriture arabe sur ce document : mesure, coupure et dessin des textes qui en
 * contiennent passent par les segments ; les autres textes gardent le chemin de jsPDF. La police
 * arabe n'est ajoutée que si `textes` (tous ceux du document) contient de l'arabe. Les
 * caractères sans glyphe dans leur police sont ajoutés à `absents`.
 */
export function brancherEcritures(doc: jsPDF, textes: string, absents: Set<string>): void {
  const police = contientArabe(textes) ? policeArabe : null;
  if (police) {
    doc.addFileToVFS(`${POLICE_ARABE}-Regular.ttf`, police);
    doc.addFont(`${POLICE_ARABE}-Regular.ttf`, POLICE_ARABE, 'normal');
  }
  const texteOrigine = doc.text.bind(doc);
  const largeurOrigine = doc.getStringUnitWidth.bind(doc);
  const coupureOrigine = doc.splitTextToSize.bind(doc);
  const courante = () =>
    doc.getFont() as unknown as Police & { fontName: string; fontStyle: string };
  const arabe = (): Police | null => {
    if (!police) return null;
    const avant = courante();
    doc.setFont(POLICE_ARABE, 'normal');
    const p = courante();
    doc.setFont(avant.fontName, avant.fontStyle);
    return p;
  };
  const formes = (t: string): string => doc.processArabic(t);

  const relever = (texte: string, police: Police | null) => {
    for (const c of texte) {
      const code = c.codePointAt(0) ?? 0;
      if (code <= 0x20 || MARQUE.test(c)) continue;
      if (!police || police.metadata.characterToGlyph(code) === 0) absents.add(c);
    }
  };

  /** Largeur en unités de corps (à multiplier par la taille) d'une ligne, par segments. */
  const unites = (ligne: string): number => {
    const taille = doc.getFontSize();
    const pArabe = arabe();
    let total = 0;
    for (const s of segmentsVisuels(ligne, formes)) {
      const police = s.arabe ? pArabe : courante();
      if (police) total += police.metadata.widthOfString(s.texte, taille, 0) / taille;
    }
    return total;
  };

  doc.getStringUnitWidth = (texte, options) =>
    contientArabe(texte) ? unites(texte) : largeurOrigine(texte, options);

  doc.splitTextToSize = (texte, largeurMax, options) => {
    const brut = Array.isArray(texte) ? texte.join('\n') : String(texte);
    if (!contientArabe(brut)) return coupureOrigine(texte, largeurMax, options);
    const taille = options?.fontSize ?? doc.getFontSize();
    const largeur = (t: string) => (unites(t) * taille) / doc.internal.scaleFactor;
    const lignes: string[] = [];
    for (const paragraphe of brut.split(/\r?\n/)) {
      let ligne = '';
      for (const mot of paragraphe.split(' ')) {
        const essai = ligne ? `${ligne} ${mot}` : mot;
        if (largeur(essai) <= largeurMax || !ligne) ligne = essai;
        else {
          lignes.push(ligne);
          ligne = mot;
        }
      }
      lignes.push(ligne);
    }
    return lignes;
  };

  doc.text = ((texte: string | string[], x: number, y: number, options?: TexteOptions) => {
    const lignes = Array.isArray(texte) ? texte : [texte];
    if (typeof lignes[0] !== 'string' || !lignes.some(contientArabe)) {
      for (const l of lignes) if (typeof l === 'string') relever(l, courante());
      return texteOrigine(texte, x, y, options);
    }
    const avant = courante();
    const interligne = doc.getFontSize() * doc.getLineHeightFactor();
    lignes.forEach((ligne, i) => {
      const segments = segmentsVisuels(ligne, formes);
      const total = (unites(ligne) * doc.getFontSize()) / doc.internal.scaleFactor;
      let cx = x;
      if (options?.align === 'right') cx -= total;
      else if (options?.align === 'center') cx -= total / 2;
      for (const s of segments) {
        if (s.arabe && police) doc.setFont(POLICE_ARABE, 'normal');
        else doc.setFont(avant.fontName, avant.fontStyle);
        relever(s.texte, s.arabe ? arabe() : courante());
        const { align: _a, ...reste } = options ?? {};
        // Segment déjà dans l'ordre visuel : sans ces options, le moteur bidi de jsPDF le
        // réinverse (lettres à rebours hors tableau : en-tête, titre, signature, certificat).
        texteOrigine(s.texte, cx, y + i * interligne, {
          ...reste,
          isInputVisual: true,
          isOutputVisual: true,
        });
        cx +=
          (courante().metadata.widthOfString(s.texte, doc.getFontSize(), 0) ?? 0) /
          doc.internal.scaleFactor;
      }
      doc.setFont(avant.fontName, avant.fontStyle);
    });
    return doc;
  }) as jsPDF['text'];
}

type TexteOptions = Parameters<jsPDF['text']>[3];
