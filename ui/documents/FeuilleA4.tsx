// Une page de la feuille A4 du visualiseur : rendu HTML des mêmes données que le PDF.
import type { JSX } from 'preact';
import { MARGES, type ReglageCellule } from './disposition';
import type { DonneesDocument } from './donnees';
import { fonctionSignataire, imagesDocument, lieuEtDate, nomSignataire } from './images';
import { formatA4, LIBELLES_ORIENTATION } from './orientation';
import { lignesDePage } from './visionneuseCalculs';

export interface ProprietesFeuilleA4 {
  donnees: DonneesDocument;
  page: number;
  /** Première ligne du corps de chaque page : le découpage du PDF. */
  debuts: readonly number[];
  /** Découpage d'attente : le nombre de pages n'est pas encore celui du PDF. */
  provisoire?: boolean;
}

function styleCellule(
  reglage: ReglageCellule | undefined,
  alignement: string | undefined,
  densite: DonneesDocument['densiteTableau'],
): Record<string, string> {
  return {
    textAlign: reglage?.h ?? alignement ?? 'left',
    verticalAlign: reglage?.v ?? 'middle',
    padding: MARGES[reglage?.pad ?? densite ?? 'normal'].css,
  };
}

function Signature({ d }: { d: DonneesDocument }): JSX.Element {
  const s = d.structure;
  const { signature, cachet } = imagesDocument(s);
  return (
    <div class="tx-feuille__signature">
      <div>{lieuEtDate(s, d.dateDocument)}</div>
      <strong>{fonctionSignataire(s)}</strong>
      {signature || cachet ? (
        <>
          <div class="tx-feuille__sceaux">
            {signature && <img src={signature} alt="Signature" class="tx-feuille__img-signature" />}
            {cachet && <img src={cachet} alt="Cachet" class="tx-feuille__img-cachet" />}
          </div>
          <div class="tx-feuille__importee">Signature importée</div>
        </>
      ) : (
        <div class="tx-feuille__place">Signature et cachet</div>
      )}
      {s.signataireNom?.trim() && <div class="tx-feuille__nom">{nomSignataire(s)}</div>}
    </div>
  );
}

export function FeuilleA4({
  donnees: d,
  page,
  debuts,
  provisoire,
}: ProprietesFeuilleA4): JSX.Element {
  const s = d.structure;
  const { logo } = imagesDocument(s);
  const portrait = d.orientation === 'portrait';
  const pages = debuts.length;
  const { debut, fin, totaux } = lignesDePage(debuts, page, d.lignes.length);
  const lignes = d.lignes.slice(debut, fin);
  const derniere = page === pages - 1;
  const meta = [
    ...String(s.mentionsDroite ?? '').split('\n'),
    d.reference ? `Réf. : ${d.reference}` : '',
    `Date : ${d.dateDocument}`,
    `Format : ${formatA4(d.orientation)}`,
  ].filter((t) => t.trim() !== '');
  return (
    <div class={`tx-feuille tx-feuille--${d.orientation}`}>
      <div class="tx-feuille__bande" />
      <div class="tx-feuille__entete">
        <div>
          <div class="tx-feuille__org">{s.nomOrganisme}</div>
          {(s.niveaux ?? []).map((n) => (
            <div key={n} class="tx-feuille__niveau">
              {n}
            </div>
          ))}
        </div>
        <div class="tx-feuille__logo">{logo && <img src={logo} alt="Logo" />}</div>
        <div class="tx-feuille__meta">
          {meta.map((t) => (
            <div key={t}>{t}</div>
          ))}
        </div>
      </div>
      <h2 class="tx-feuille__titre">{d.titre}</h2>
      <p class="tx-feuille__format">
        Format {LIBELLES_ORIENTATION[d.orientation]} ({portrait ? '210 × 297 mm' : '297 × 210 mm'})
        {d.entetes.length > 0 && ` · ${d.entetes.length} colonnes`}
      </p>
      <table class="tx-feuille__table">
        <thead>
          <tr>
            {d.entetes.map((t, i) => (
              <th
                key={i}
                style={styleCellule(
                  d.alignementsEntetes?.[i],
                  d.alignements?.[i],
                  d.densiteTableau,
                )}
              >
                {t}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {lignes.map((ligne, r) => (
            <tr key={debut + r}>
              {ligne.map((t, i) => (
                <td
                  key={i}
                  class={d.type === 'fiche' && i % 2 === 0 ? 'tx-feuille__rubrique' : undefined}
                  style={styleCellule(
                    d.alignementsCellules?.[debut + r]?.[i],
                    d.alignements?.[i],
                    d.densiteTableau,
                  )}
                >
                  {t}
                </td>
              ))}
            </tr>
          ))}
          {totaux && d.ligneTotaux && (
            <tr class="tx-feuille__totaux">
              {d.ligneTotaux.map((t, i) => (
                <td
                  key={i}
                  style={{ textAlign: d.alignements?.[i] ?? (i === 0 ? 'left' : 'right') }}
                >
                  {t}
                </td>
              ))}
            </tr>
          )}
        </tbody>
      </table>
      {derniere && d.signable && <Signature d={d} />}
      <div class="tx-feuille__pied">
        <span>{s.nomOrganisme}</span>
        <strong>
          {formatA4(d.orientation)} · Page {page + 1} / {provisoire ? '…' : pages}
        </strong>
      </div>
    </div>
  );
}
