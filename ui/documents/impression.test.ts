import { describe, expect, it } from 'vitest';
import { STRUCTURE_DEFAUT, type Structure } from '../core/structure';
import type { DonneesDocument } from './donnees';
import { documentImpression } from './impression';

// PNG 1×1 réel et une adresse qui se prétend PNG mais porte du HTML.
const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const FAUX_PNG = `data:image/png;base64,${btoa('<svg onload=alert(1)>')}`;

function donnees(structure: Partial<Structure>, d: Partial<DonneesDocument> = {}): DonneesDocument {
  return {
    titre: 'Liste',
    dateDocument: '14/03/2027',
    structure: { ...STRUCTURE_DEFAUT, ...structure },
    entetes: ['A', 'B'],
    lignes: [['1', '2']],
    signable: true,
    orientation: 'portrait',
    type: 'liste',
    ...d,
  };
}

describe("document d'impression", () => {
  it('textes hostiles imprimés tels quels, attributs compris', () => {
    const html = documentImpression(
      donnees(
        {
          nomOrganisme: '<img src=x onerror=alert(1)>',
          mentionsDroite: 'A & B "C"',
          villeSignature: '</div><script>x()</script>',
          signataireNom: '"><b>',
        },
        {
          titre: '<b>Titre</b> & co',
          reference: '"ref"',
          entetes: ['<th>', 'x" onclick="y'],
          lignes: [['<script>alert(1)</script>', "l'a"]],
          ligneTotaux: ['TOTAL (2)', '<i>\nSolde net : 7 FCFA'],
        },
      ),
    );
    expect(html).not.toMatch(/<script|<img src=x|<b>|<i>|<th>(?!<)/);
    expect(html).toContain('<title>&lt;b&gt;Titre&lt;/b&gt; &amp; co</title>');
    expect(html).toContain('<h1>&lt;b&gt;Titre&lt;/b&gt; &amp; co</h1>');
    expect(html).toContain('x&quot; onclick=&quot;y');
    // Un total sur plusieurs lignes (entrées, sorties, solde) garde ses lignes à l'impression.
    expect(html).toContain('<strong>&lt;i&gt;<br>Solde net : 7 FCFA</strong>');
    expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
    expect(html).toContain('A &amp; B &quot;C&quot;\nRéf. : &quot;ref&quot;\nDate : 14/03/2027');
    expect(html).toContain('Fait à &lt;/div&gt;&lt;script&gt;x()&lt;/script&gt;, le 14/03/2027');
  });

  it('image falsifiée refusée, image valide insérée ; « Signature et cachet » sans image', () => {
    const faux = documentImpression(
      donnees({
        afficherLogo: true,
        logoDataUrl: FAUX_PNG,
        apposerCachet: true,
        cachetDataUrl: 'javascript:alert(1)',
      }),
    );
    expect(faux).not.toContain('<img');
    expect(faux).toContain('Signature et cachet');
    const vrai = documentImpression(
      donnees({
        afficherLogo: true,
        logoDataUrl: PNG,
        apposerSignature: true,
        signatureDataUrl: PNG,
      }),
    );
    expect(vrai).toContain(
      `<img src="${PNG}" alt="Logo" style="max-height:54px;max-width:110px;object-fit:contain">`,
    );
    expect(vrai).toContain('Signature importée');
  });

  it.each([
    ['portrait', '@page{size:A4 portrait;margin:12mm}', 'font-size:12px'],
    ['landscape', '@page{size:A4 landscape;margin:10mm}', 'font-size:11px'],
  ] as const)('%s : marges, police du tableau', (orientation, page, police) => {
    const html = documentImpression(donnees({}, { orientation }));
    expect(html).toContain(page);
    expect(html).toMatch(new RegExp(`table\\{[^}]*${police}`));
    // Plus de « Page 1 / 1 » unique en fin de document.
    expect(html).not.toContain('Page 1 / 1');
    expect(html).toContain('thead{display:table-header-group}');
    expect(html).toContain('tr{page-break-inside:avoid;break-inside:avoid}');
  });
});
