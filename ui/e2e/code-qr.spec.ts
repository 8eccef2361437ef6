// Codes QR des invitations rendus par Chromium à la taille de l'écran d'équipe, puis lus par un
// vrai lecteur (zbarimg) : le texte relu est le texte encodé (coupé à 192 octets au-delà).
import { expect, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { choisirVersion, codeQr } from '../access/equipe/qr';

const lien = (code: string) => `http://192.168.1.20:47820/rejoindre-equipe?invite=${code}`;

const CAS: { nom: string; texte: string; version: number; relu?: string }[] = [
  { nom: '17 octets, version 1', texte: 'ABCDEFGHIJKLMNOPQ', version: 1 },
  { nom: '18 octets, version 2', texte: 'ABCDEFGHIJKLMNOPQR', version: 2 },
  { nom: "lien d'invitation de 56 octets, version 4", texte: lien('074215'), version: 4 },
  { nom: 'accents comptés en octets UTF-8', texte: 'Équipe Brazzaville — accès ç', version: 3 },
  { nom: 'deux blocs, version 6', texte: `${lien('000001')}&p=${'x'.repeat(60)}`, version: 6 },
  {
    nom: 'information de version, version 7',
    texte: `${lien('999999')}&p=${'y'.repeat(90)}`,
    version: 7,
  },
  {
    nom: '200 octets coupés à 192, version 8',
    texte: `${'0123456789'.repeat(19)}ABCDEFGHIJ`,
    version: 8,
    relu: `${'0123456789'.repeat(19)}AB`,
  },
];

test('QR Codes relus par zbarimg', async ({ page }) => {
  const dossier = mkdtempSync(join(tmpdir(), 'tolvex-qr-'));
  try {
    for (const cas of CAS) {
      expect(choisirVersion(cas.texte).version, cas.nom).toBe(cas.version);
      const adresse = codeQr(cas.texte, 200);
      expect(adresse.startsWith('data:image/svg+xml;charset=utf-8,')).toBe(true);
      await page.setContent(
        `<body style="margin:0;background:#fff"><img id="qr" src="${adresse}" width="176" height="176"></body>`,
      );
      await expect(page.locator('#qr')).toHaveJSProperty('complete', true);
      const png = join(dossier, `${cas.version}.png`);
      writeFileSync(png, await page.locator('#qr').screenshot());
      const relu = execFileSync('zbarimg', ['--raw', '-q', png], {
        encoding: 'utf8',
        stdio: ['ignore', 'pipe', 'ignore'],
      }).replace(/\n$/, '');
      expect(relu, cas.nom).toBe(cas.relu ?? cas.texte);
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});

test('SVG de version 1 : cadre de 29 modules, modules sombres entre 4 et 24', () => {
  const svg = decodeURIComponent(codeQr('ABC', 200).split(',')[1]!);
  expect(svg).toContain('width="200" height="200" viewBox="0 0 29 29"');
  expect(svg).toContain('<rect width="100%" height="100%" fill="#FFFFFF"/>');
  const coords = [...svg.matchAll(/M(\d+),(\d+)h1v1h-1z/g)].flatMap((m) => [
    Number(m[1]),
    Number(m[2]),
  ]);
  expect(coords.length).toBeGreaterThan(100);
  expect(Math.min(...coords)).toBe(4);
  expect(Math.max(...coords)).toBe(24);
});
