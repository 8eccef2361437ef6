// Document HTML A4 d'impression directe, tiré des mêmes données que le PDF, et son chemin vers la
// boîte d'impression par un cadre invisible. Chaque texte est échappé (attributs compris) ; seules
// les images admises sont insérées. Aucun script dans le document : l'impression est demandée
// depuis la page.
import { MARGES, type ReglageCellule } from './disposition';
import type { DonneesDocument } from './donnees';
import { fonctionSignataire, imagesDocument, lieuEtDate, nomSignataire } from './images';
import { GEOMETRIES, type Orientation } from './orientation';
import { paginerImpression, STYLE_PAGES, zoneImprimable } from './pagesImpression';

export function echapper(texte: unknown): string {
  return String(texte ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

function feuilleStyle(orientation: Orientation): string {
  const portrait = orientation === 'portrait';
  return [
    `@page{size:A4 ${orientation};margin:${GEOMETRIES[orientation].margeCssMm}mm}`,
    'body{font-family:Inter, Arial, sans-serif;color:#111318;background:#fff;margin:0;padding:0;print-color-adjust:exact;-webkit-print-color-adjust:exact}',
    '.entete{display:grid;grid-template-columns:1fr auto 1fr;gap:14px;align-items:center;padding-bottom:12px;border-bottom:2px solid #1D3F91;margin-bottom:16px}',
    '.org{font-weight:800;color:#1D3F91;font-size:15px}',
    '.meta{text-align:right;font-size:11.5px;color:#334155;white-space:pre-line}',
    'h1{text-align:center;font-size:16px;text-transform:uppercase;margin:0 0 14px}',
    `table{width:100%;border-collapse:collapse;border:1pt solid #64748B;font-size:${portrait ? 12 : 11}px;table-layout:auto}`,
    'thead{display:table-header-group}',
    'tr{page-break-inside:avoid;break-inside:avoid}',
    'thead th{background:#1D3F91;color:#fff;padding:6px 7px;border:0.75pt solid #93A8D8;overflow-wrap:break-word;word-break:normal}',
    'tbody td{padding:6px 7px;border:0.75pt solid #94A3B8;overflow-wrap:break-word;word-break:normal}',
    // Rayures sur le rang dans tout le document : les pages découpées ne les décalent pas.
    'tbody tr.pair td{background:#F8FAFC}',
    'tr.tot td{background:#E4E7EC}',
    '.sign{margin-top:24px;margin-left:auto;width:270px;text-align:center;font-size:12px;page-break-inside:avoid;break-inside:avoid}',
    STYLE_PAGES,
  ].join('\n');
}

function styleCellule(
  reglage: ReglageCellule | undefined,
  alignement: string | undefined,
  d: DonneesDocument,
): string {
  const h = reglage?.h ?? alignement ?? 'left';
  const v = reglage?.v ?? 'middle';
  const pad = MARGES[reglage?.pad ?? d.densiteTableau ?? 'normal'].css;
  return `text-align:${h};vertical-align:${v};padding:${pad}`;
}

function image(src: string, alt: string, style: string): string {
  return `<img src="${echapper(src)}" alt="${echapper(alt)}" style="${style}">`;
}

function blocSignature(d: DonneesDocument): string {
  const s = d.structure;
  const { signature, cachet } = imagesDocument(s);
  const parties = [
    `<div>${echapper(lieuEtDate(s, d.dateDocument))}</div>`,
    `<div style="font-weight:700;margin-top:4px">${echapper(fonctionSignataire(s))}</div>`,
  ];
  if (signature || cachet) {
    parties.push(
      `<div style="display:flex;align-items:center;justify-content:center;gap:12px;margin:8px 0">${
        signature
          ? image(signature, 'Signature', 'max-height:66px;max-width:130px;object-fit:contain')
          : ''
      }${cachet ? image(cachet, 'Cachet', 'max-height:76px;max-width:76px;object-fit:contain') : ''}</div>`,
      '<div style="font-size:10px;color:#64748B;font-style:italic">Signature importée</div>',
    );
  } else {
    parties.push(
      '<div style="margin:26px 0 34px;color:#64748B;font-size:11px">Signature et cachet</div>',
    );
  }
  const nom = nomSignataire(s);
  if (nom)
    parties.push(
      `<div style="font-weight:800;color:#1D3F91;margin-top:6px">${echapper(nom)}</div>`,
    );
  return `<div class="sign">${parties.join('')}</div>`;
}

/** Le document HTML d'impression, texte complet. */
export function documentImpression(d: DonneesDocument): string {
  const orientation = d.orientation ?? 'portrait';
  const s = d.structure;
  const { logo } = imagesDocument(s);
  let meta = echapper(s.mentionsDroite ?? '');
  if (d.reference) meta += `\nRéf. : ${echapper(d.reference)}`;
  meta += `\nDate : ${echapper(d.dateDocument)}`;
  const entetes = d.entetes
    .map(
      (t, i) =>
        `<th style="${styleCellule(d.alignementsEntetes?.[i], d.alignements?.[i], d)}">${echapper(t)}</th>`,
    )
    .join('');
  const corps = d.lignes
    .map(
      (ligne, r) =>
        `<tr${r % 2 === 1 ? ' class="pair"' : ''}>${ligne
          .map(
            (t, i) =>
              `<td style="${styleCellule(d.alignementsCellules?.[r]?.[i], d.alignements?.[i], d)}">${echapper(t)}</td>`,
          )
          .join('')}</tr>`,
    )
    .join('');
  const padDensite = MARGES[d.densiteTableau ?? 'normal'].css;
  const totaux = d.ligneTotaux
    ? `<tr class="tot">${d.ligneTotaux
        .map(
          (t, i) =>
            `<td style="text-align:${d.alignements?.[i] ?? 'left'};vertical-align:middle;padding:${padDensite}"><strong>${echapper(t).replace(/\n/g, '<br>')}</strong></td>`,
        )
        .join('')}</tr>`
    : '';
  return [
    '<!DOCTYPE html>',
    '<html lang="fr"><head><meta charset="utf-8">',
    `<title>${echapper(d.titre)}</title>`,
    `<style>${feuilleStyle(orientation)}</style>`,
    '</head><body>',
    '<div style="height:5px;background:linear-gradient(90deg,#1D3F91 0%,#1D3F91 74%,#E8A808 74%,#E8A808 100%);margin-bottom:10px"></div>',
    `<div class="entete"><div class="org">${echapper(s.nomOrganisme)}</div><div style="text-align:center">${
      logo ? image(logo, 'Logo', 'max-height:54px;max-width:110px;object-fit:contain') : ''
    }</div><div class="meta">${meta}</div></div>`,
    `<h1>${echapper(d.titre)}</h1>`,
    `<table><thead><tr>${entetes}</tr></thead><tbody>${corps}${totaux}</tbody></table>`,
    d.signable ? blocSignature(d) : '',
    '</body></html>',
  ].join('\n');
}

export const DELAI_IMPRESSION_MS = 180;
export const DUREE_CADRE_MS = 3000;

export interface ResultatImpression {
  ok: boolean;
  message: string;
}

/**
 * Imprime le document depuis un cadre invisible ; à défaut (cadre sans document, appel refusé),
 * la fenêtre elle-même est imprimée.
 */
export function imprimerDocument(d: DonneesDocument): ResultatImpression {
  const html = documentImpression(d);
  const cadre = document.createElement('iframe');
  cadre.setAttribute('aria-hidden', 'true');
  cadre.tabIndex = -1;
  Object.assign(cadre.style, {
    position: 'fixed',
    right: '0',
    bottom: '0',
    // Largeur de la zone imprimable : les pages se découpent sur la mise en page de l'impression.
    width: `${zoneImprimable(d.orientation ?? 'portrait').largeur}px`,
    height: '0',
    border: '0',
    visibility: 'hidden',
  });
  try {
    document.body.appendChild(cadre);
    const doc = cadre.contentDocument;
    if (!doc) {
      cadre.remove();
      window.print();
      return { ok: true, message: "Fenêtre d'impression ouverte." };
    }
    doc.open();
    doc.write(html);
    doc.close();
    const precedent = document.activeElement;
    setTimeout(async () => {
      try {
        // Images décodées d'abord : la hauteur de l'en-tête en dépend.
        await Promise.all([...doc.images].map((i) => i.decode().catch(() => undefined)));
        paginerImpression(doc, d);
      } catch {
        // Document non découpé : il s'imprime quand même, sans numéros de page.
      }
      try {
        cadre.contentWindow?.focus();
        cadre.contentWindow?.print();
      } catch {
        window.print();
      }
      // La boîte d'impression fermée, le focus revient à la page : Échap et les raccourcis
      // n'attendent pas que le cadre soit retiré.
      window.focus();
      if (precedent instanceof HTMLElement && precedent.isConnected) precedent.focus();
      setTimeout(() => cadre.remove(), DUREE_CADRE_MS);
    }, DELAI_IMPRESSION_MS);
    return { ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." };
  } catch {
    cadre.remove();
    window.print();
    return { ok: true, message: "Fenêtre d'impression ouverte." };
  }
}
