import { describe, expect, it } from 'vitest';
import { formatImageDataUrl } from './imageDataUrl';

const octets = (...b: number[]) => btoa(String.fromCharCode(...b, ...Array(16).fill(0)));
const PNG = octets(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a);
const JPEG = octets(0xff, 0xd8, 0xff, 0xe0);
const WEBP = btoa(`RIFF\u0000\u0000\u0000\u0000WEBPVP8 ${'\u0000'.repeat(8)}`);

describe("adresses de données d'image", () => {
  it.each([
    [`data:image/png;base64,${PNG}`, 'png'],
    [`data:image/jpeg;base64,${JPEG}`, 'jpeg'],
    [`data:image/webp;base64,${WEBP}`, 'webp'],
    [`data:image/png;base64,${JPEG}`, null],
    [`data:image/svg+xml;base64,${PNG}`, null],
    [`data:image/png,${PNG}`, null],
    [`data:image/png;base64,${PNG}"><script>`, null],
    [`data:image/png;base64,${PNG.slice(0, -1)}`, null],
    ['data:image/png;base64,', null],
    [`data:text/html;base64,${PNG}`, null],
    [42, null],
  ])('%s → %s', (adresse, attendu) => {
    expect(formatImageDataUrl(adresse)).toBe(attendu);
  });
});
