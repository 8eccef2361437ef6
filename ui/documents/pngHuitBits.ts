// Un PNG de toute sorte (1 à 16 bits, gris, palette, couleur, transparence) réécrit en PNG de
// 8 bits par canal, RVB ou RVBA : la seule forme que l'écrivain PDF rend fidèlement (un PNG de
// 16 bits avec alpha y devenait des rayures de couleur).
import { convertIndexedToRgb, decode, type DecodedPng, encode } from 'fast-png';

/** Vrai quand le PNG est déjà en 8 bits RVB ou RVBA sans palette (type de couleur 2 ou 6). */
export function estPngHuitBits(octets: Uint8Array): boolean {
  // En-tête IHDR : profondeur à l'octet 24, type de couleur à l'octet 25.
  return octets.length > 25 && octets[24] === 8 && (octets[25] === 2 || octets[25] === 6);
}

/** Échantillons 8 bits, un par canal et par pixel, quelle que soit la profondeur d'origine. */
function echantillons(png: DecodedPng): Uint8Array {
  const { width, height, depth, data } = png;
  if (depth === 8) return Uint8Array.from(data);
  if (depth === 16) return Uint8Array.from(data, (v) => (v + 128) / 257);
  // Gris de 1, 2 ou 4 bits : chaque ligne est tassée et commence sur un octet.
  const max = 2 ** depth - 1;
  const parLigne = Math.ceil((width * depth) / 8);
  const sortie = new Uint8Array(width * height);
  for (let y = 0; y < height; y += 1)
    for (let x = 0; x < width; x += 1) {
      const bit = x * depth;
      const octet = data[y * parLigne + (bit >> 3)];
      const valeur = (octet >> (8 - depth - (bit & 7))) & max;
      sortie[y * width + x] = Math.round((valeur * 255) / max);
    }
  return sortie;
}

/** Pixels RVBA 8 bits de l'image décodée. */
function pixelsRvba(png: DecodedPng): Uint8Array {
  const n = png.width * png.height;
  const rvba = new Uint8Array(n * 4);
  if (png.palette) {
    const indexes = convertIndexedToRgb(png);
    const canaux = png.palette[0]?.length ?? 3;
    for (let i = 0; i < n; i += 1) {
      rvba.set(indexes.subarray(i * canaux, i * canaux + 3), i * 4);
      rvba[i * 4 + 3] = canaux === 4 ? indexes[i * canaux + 3] : 255;
    }
    return rvba;
  }
  const s = echantillons(png);
  const c = png.channels;
  const couleur = c >= 3;
  const alpha = c === 2 || c === 4;
  // Couleur clé (tRNS) d'une image sans canal alpha, ramenée sur 8 bits.
  const cle =
    !alpha && png.transparency?.length
      ? Array.from(png.transparency, (v) =>
          png.depth === 16 ? Math.round(v / 257) : Math.round((v * 255) / (2 ** png.depth - 1)),
        )
      : undefined;
  for (let i = 0; i < n; i += 1) {
    const r = s[i * c];
    const g = couleur ? s[i * c + 1] : r;
    const b = couleur ? s[i * c + 2] : r;
    let a = alpha ? s[i * c + c - 1] : 255;
    if (cle && r === cle[0] && g === (cle[1] ?? r) && b === (cle[2] ?? r)) a = 0;
    rvba.set([r, g, b, a], i * 4);
  }
  return rvba;
}

/**
 * Le PNG réécrit en 8 bits : RVBA quand un pixel au moins n'est pas opaque, RVB sinon.
 * Lève une erreur quand les octets ne sont pas un PNG lisible.
 */
export function pngHuitBits(octets: Uint8Array): Uint8Array {
  const png = decode(octets);
  const rvba = pixelsRvba(png);
  const n = png.width * png.height;
  let opaque = true;
  for (let i = 3; i < rvba.length && opaque; i += 4) opaque = rvba[i] === 255;
  if (!opaque) return encode({ width: png.width, height: png.height, data: rvba, channels: 4 });
  const rvb = new Uint8Array(n * 3);
  for (let i = 0; i < n; i += 1) rvb.set(rvba.subarray(i * 4, i * 4 + 3), i * 3);
  return encode({ width: png.width, height: png.height, data: rvb, channels: 3 });
}
