// Pages du document d'impression découpées par mesure : chaque page porte son en-tête (complet
// sur la première, compact ensuite), la ligne d'en-tête du tableau, ses lignes entières et son
// pied « A4 Portrait · Page X sur Y ». Les compteurs de page CSS ne suffisent pas : WebKitGTK
// (fenêtre Linux) les ignore.
import type { DonneesDocument } from './donnees';
import { formatA4, GEOMETRIES, type Orientation } from './orientation';

const PT_PAR_MM = 72 / 25.4;
// Pixels CSS par point de papier à l'impression : 96/72 pour Chromium (WebView2), 1,25 pour
// WebKitGTK (son facteur de réduction minimal). Les pages sont mesurées au plus petit des deux,
// où les lignes sont les plus hautes ; l'autre moteur a alors de la marge.
const PX_PAR_PT = 1.25;
// Marge de sûreté : une page remplie à ras déborderait sur la suivante au moindre arrondi.
const REMPLISSAGE = 0.9;
// WebKitGTK ajoute aux marges de la page celles de l'imprimante (un quart de pouce par défaut).
const MARGE_IMPRIMANTE_PT = 18;

/** Zone imprimable d'une page A4 de cette orientation, en pixels CSS. */
export function zoneImprimable(orientation: Orientation): { largeur: number; hauteur: number } {
  const g = GEOMETRIES[orientation];
  const marge = 2 * (g.margeCssMm * PT_PAR_MM + MARGE_IMPRIMANTE_PT);
  return {
    largeur: (g.largeurPt - marge) * PX_PAR_PT,
    hauteur: (g.hauteurPt - marge) * PX_PAR_PT,
  };
}

export const STYLE_PAGES = [
  '.page{display:flex;flex-direction:column;break-after:page;page-break-after:always}',
  '.page:last-child{break-after:auto;page-break-after:auto}',
  '.page table{table-layout:fixed}',
  '.entete-compacte{display:flex;justify-content:space-between;gap:12px;font-size:10.5px;color:#334155;padding-bottom:6px;border-bottom:1.5px solid #1D3F91;margin-bottom:10px}',
  '.entete-compacte .org{font-size:11px}',
  '.ftr{margin-top:auto;padding-top:8px;border-top:1px solid #CBD5E1;display:flex;justify-content:space-between;font-size:10.5px;color:#5A6070}',
].join('\n');

function element(doc: Document, balise: string, classe: string, texte?: string): HTMLElement {
  const e = doc.createElement(balise);
  e.className = classe;
  if (texte !== undefined) e.textContent = texte;
  return e;
}

function hauteur(e: Element | null | undefined): number {
  return e ? e.getBoundingClientRect().height : 0;
}

/** Hauteur occupée avec les marges verticales. */
function hauteurPleine(e: HTMLElement | null): number {
  if (!e) return 0;
  const s = e.ownerDocument.defaultView?.getComputedStyle(e);
  return (
    hauteur(e) + Number.parseFloat(s?.marginTop ?? '0') + Number.parseFloat(s?.marginBottom ?? '0')
  );
}

/** Découpe en pages le document écrit dans `doc`, mis en page à la largeur imprimable. */
export function paginerImpression(doc: Document, d: DonneesDocument): void {
  const orientation = d.orientation ?? 'portrait';
  const corps = doc.body;
  const table = corps.querySelector('table');
  const tbody = table?.tBodies[0];
  const thead = table?.tHead;
  if (!table || !tbody || !thead) return;
  const disponible = zoneImprimable(orientation).hauteur * REMPLISSAGE;

  const premierEnTete = [...corps.children].filter((e) => e !== table && !e.matches('.sign'));
  const hauteurPremier = table.getBoundingClientRect().top - corps.getBoundingClientRect().top;
  const signature = corps.querySelector<HTMLElement>('.sign');
  const hauteurSignature = hauteurPleine(signature);
  // Largeurs des colonnes en parts de la table : elle remplit la page de chaque moteur.
  const largeurTable = table.getBoundingClientRect().width || 1;
  const largeurs = [...thead.rows[0].cells].map(
    (c) => (100 * c.getBoundingClientRect().width) / largeurTable,
  );
  const lignes = [...tbody.rows];
  const hauteurs = lignes.map(hauteur);
  const hauteurTete = hauteur(thead);

  const compacte = () => {
    const e = element(doc, 'div', 'entete-compacte');
    e.append(
      element(doc, 'span', 'org', d.structure.nomOrganisme),
      element(doc, 'span', '', d.titre.toLocaleUpperCase('fr-FR')),
      element(doc, 'span', '', `Date : ${d.dateDocument}`),
    );
    return e;
  };
  const pied = () => {
    const e = element(doc, 'div', 'ftr');
    e.append(element(doc, 'span', ''), element(doc, 'span', ''));
    return e;
  };
  // Hauteurs de l'en-tête compact et du pied, mesurées dans ce document.
  const essai = element(doc, 'div', '');
  essai.append(compacte(), pied());
  corps.append(essai);
  const hauteurCompacte = hauteurPleine(essai.children[0] as HTMLElement);
  const hauteurPied = hauteurPleine(essai.children[1] as HTMLElement) + 20;
  essai.remove();

  // Lignes de chaque page, lignes entières ; la ligne de totaux en est une.
  const pages: HTMLTableRowElement[][] = [[]];
  let reste = disponible - hauteurPied - hauteurPremier - hauteurTete;
  lignes.forEach((ligne, i) => {
    const courante = pages[pages.length - 1];
    if (hauteurs[i] > reste && courante.length > 0) {
      pages.push([]);
      reste = disponible - hauteurPied - hauteurCompacte - hauteurTete;
    }
    pages[pages.length - 1].push(ligne);
    reste -= hauteurs[i];
  });
  // La signature ne se coupe pas : faute de place, elle va seule sur une page.
  const signatureSeule = signature !== null && hauteurSignature > reste;
  if (signatureSeule) pages.push([]);

  const colonnes = doc.createElement('colgroup');
  for (const l of largeurs) {
    const col = doc.createElement('col');
    col.style.width = `${l}%`;
    colonnes.append(col);
  }
  const total = pages.length;
  const feuilles = pages.map((rangees, p) => {
    const page = element(doc, 'div', 'page');
    // Hauteur minimale : une ligne plus haute qu'une page déborde sur la suivante sans être coupée.
    page.style.minHeight = `${disponible}px`;
    if (p === 0) page.append(...premierEnTete);
    else page.append(compacte());
    if (rangees.length > 0) {
      const t = table.cloneNode(false) as HTMLTableElement;
      const b = tbody.cloneNode(false) as HTMLTableSectionElement;
      b.append(...rangees);
      t.append(colonnes.cloneNode(true), thead.cloneNode(true), b);
      page.append(t);
    }
    if (p === total - 1 && signature) page.append(signature);
    const f = pied();
    (f.lastChild as HTMLElement).textContent =
      `${formatA4(orientation)} · Page ${p + 1} sur ${total}`;
    page.append(f);
    return page;
  });
  corps.replaceChildren(...feuilles);
}
