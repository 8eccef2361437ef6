// Adresses de données d'image admises (logo, signature, cachet) : PNG, JPEG ou WebP en Base64
// valide dont les premiers octets sont bien ceux du format annoncé. Tout le reste est refusé, à
// l'enregistrement comme au rendu des documents (les sauvegardes restaurées passent par ici aussi).
const FORME = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/]*={0,2})$/;

const SIGNATURES: Readonly<Record<string, (o: Uint8Array) => boolean>> = {
  png: (o) => [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a].every((b, i) => o[i] === b),
  jpeg: (o) => o[0] === 0xff && o[1] === 0xd8 && o[2] === 0xff,
  webp: (o) =>
    String.fromCharCode(...o.subarray(0, 4)) === 'RIFF' &&
    String.fromCharCode(...o.subarray(8, 12)) === 'WEBP',
};

export type FormatImage = 'png' | 'jpeg' | 'webp';

/** Format d'une image d'après ses premiers octets, sinon null (l'extension ne compte pas). */
export function formatOctetsImage(octets: Uint8Array): FormatImage | null {
  for (const [format, signature] of Object.entries(SIGNATURES))
    if (signature(octets)) return format as FormatImage;
  return null;
}

/** Format de l'image quand l'adresse est admise, sinon null. */
export function formatImageDataUrl(adresse: unknown): FormatImage | null {
  if (typeof adresse !== 'string') return null;
  const m = FORME.exec(adresse);
  if (!m) return null;
  const base64 = m[2];
  if (base64.length === 0 || base64.length % 4 !== 0) return null;
  let debut: Uint8Array;
  try {
    debut = Uint8Array.from(atob(base64.slice(0, 16)), (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
  const format = m[1] as FormatImage;
  return SIGNATURES[format](debut) ? format : null;
}
