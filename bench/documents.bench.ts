// Banc des documents A4 : premier document de la session (morceau de l'écrivain et polices
// chargés), puis une liste de 500 fiches en paysage par le constructeur et l'écrivain du projet,
// à côté de jsPDF + jspdf-autotable nus produisant le même tableau dans la même exécution ; enfin
// la même liste avec des noms arabes (police arabe et segments de droite à gauche).
import { jsPDF } from 'jspdf';
import { autoTable } from 'jspdf-autotable';
import { MODULES } from '../ui/core/catalogue';
import { dispositionParDefaut } from '../ui/documents/disposition';
import { donneesFiche, donneesListe } from '../ui/documents/donnees';
import { produirePdf } from '../ui/documents/ecrivain';
import { installerPolices } from '../ui/documents/pdf/polices';
import { STRUCTURE_DEFAUT } from '../ui/core/structure';
import { chronometrerEnAlternance, mediane, publierBanc } from './banc';
import { ficheDemande } from './fiches-type';

const MODULE = MODULES[0]!;
const LIGNES = 500;
const REPRISES = 7;
const ctx = { structure: { ...STRUCTURE_DEFAUT }, devise: 'FCFA', dateDocument: '14/03/2027' };

const fiches = Array.from({ length: LIGNES }, (_, i) => ficheDemande(i));

/** Le même tableau par l'écrivain nu : polices, en-tête répété, lignes entières, pages numérotées. */
function ecrivainNu(entetes: string[], lignes: string[][], totaux: string[] | undefined) {
  const doc = new jsPDF({ orientation: 'landscape', unit: 'pt', format: 'a4', compress: true });
  installerPolices(doc);
  autoTable(doc, {
    head: [entetes],
    body: lignes,
    foot: totaux ? [totaux] : undefined,
    showHead: 'everyPage',
    showFoot: 'lastPage',
    rowPageBreak: 'avoid',
    margin: { left: 28, right: 28, top: 28, bottom: 42 },
    styles: { font: 'Roboto', fontSize: 8 },
  });
  const pages = doc.getNumberOfPages();
  for (let p = 1; p <= pages; p += 1) {
    doc.setPage(p);
    doc.text(`A4 Paysage · Page ${p} sur ${pages}`, 813, 570, { align: 'right' });
  }
  return new Uint8Array(doc.output('arraybuffer'));
}

publierBanc('Documents A4 (PDF)', async () => {
  const debut = performance.now();
  await produirePdf(donneesFiche(MODULE, fiches[0]!, 'portrait', ctx));
  const premier = performance.now() - debut;

  const disposition = dispositionParDefaut();
  const reference = donneesListe(MODULE, fiches, 'État', 'landscape', disposition, ctx);
  let taille = 0;
  const [projet, nu] = await chronometrerEnAlternance(
    REPRISES,
    async () => {
      const d = donneesListe(MODULE, fiches, 'État', 'landscape', disposition, ctx);
      taille = (await produirePdf(d)).octets.byteLength;
    },
    async () => ecrivainNu(reference.entetes, reference.lignes, reference.ligneTotaux),
  );
  // La même liste dont une fiche sur dix porte un nom arabe : police arabe chargée et segments.
  const arabes = fiches.map((f, i) =>
    i % 10 === 0 ? { ...f, destination_consulat: `سفارة فرنسا ${i} — Dakar` } : f,
  );
  const tempsArabe: number[] = [];
  for (let r = 0; r < 3; r += 1) {
    const t0 = performance.now();
    await produirePdf(donneesListe(MODULE, arabes, 'État', 'landscape', disposition, ctx));
    tempsArabe.push(performance.now() - t0);
  }
  return [
    { libelle: 'premier document de la session (morceau chargé)', valeur: premier, unite: 'ms' },
    {
      libelle: `liste de ${LIGNES} fiches en paysage, constructeur et écrivain du projet (médiane)`,
      valeur: mediane(projet),
      unite: 'ms',
      reference: { libelle: 'jsPDF + jspdf-autotable nus, même tableau', valeur: mediane(nu) },
      objectif: { rapportMax: 1.2 },
    },
    { libelle: `taille du PDF de ${LIGNES} fiches`, valeur: taille / 1024, unite: 'Kio' },
    {
      libelle: `liste de ${LIGNES} fiches dont ${LIGNES / 10} en arabe (médiane de 3)`,
      valeur: mediane(tempsArabe),
      unite: 'ms',
    },
  ];
});
