// Dessins du cockpit en SVG et HTML simples (aucune bibliothèque : rien à charger, imprimable, hors ligne) :
// bande des 30 prochains jours (rendez-vous et départs par jour) et demandes par statut.
import type { JSX } from 'preact';
import type { JourBande } from '../../core/cockpit';
import { dateFrDepuisJour } from '../../core/jours';

const LARGEUR = 600;
const HAUTEUR = 150;
const BAS = 118;
const HAUT = 14;

export function BandeTrenteJours({ bande }: { bande: readonly JourBande[] }): JSX.Element {
  const max = Math.max(1, ...bande.map((j) => j.rendezVous + j.departs));
  const pas = LARGEUR / bande.length;
  const echelle = (BAS - HAUT) / max;
  const total = bande.reduce((s, j) => ({ rdv: s.rdv + j.rendezVous, dep: s.dep + j.departs }), {
    rdv: 0,
    dep: 0,
  });
  return (
    <figure class="tx-cockpit__figure">
      <svg
        class="tx-cockpit__svg"
        viewBox={`0 0 ${LARGEUR} ${HAUTEUR}`}
        role="img"
        aria-label={`30 prochains jours : ${total.rdv} rendez-vous et ${total.dep} départs`}
      >
        <line x1={0} x2={LARGEUR} y1={BAS} y2={BAS} class="tx-cockpit__axe" />
        {bande.map((j, i) => {
          const x = i * pas + pas * 0.15;
          const l = pas * 0.7;
          const hRdv = j.rendezVous * echelle;
          const hDep = j.departs * echelle;
          const date = dateFrDepuisJour(j.jour);
          return (
            <g key={j.jour}>
              <title>{`${date} : ${j.rendezVous} rendez-vous, ${j.departs} départ(s)`}</title>
              {hRdv > 0 && (
                <rect x={x} y={BAS - hRdv} width={l} height={hRdv} class="tx-cockpit__rdv" />
              )}
              {hDep > 0 && (
                <rect
                  x={x}
                  y={BAS - hRdv - hDep}
                  width={l}
                  height={hDep}
                  class="tx-cockpit__depart"
                />
              )}
              {/* « Auj. » part du bord gauche : centré sur la première barre, il serait coupé. */}
              {i === 0 && (
                <text x={x} y={BAS + 24} class="tx-cockpit__etiquette tx-cockpit__etiquette--debut">
                  Auj.
                </text>
              )}
              {i > 0 && i % 7 === 0 && (
                <text x={x + l / 2} y={BAS + 24} class="tx-cockpit__etiquette">
                  {date.slice(0, 5)}
                </text>
              )}
            </g>
          );
        })}
        <text x={2} y={HAUT - 3} class="tx-cockpit__etiquette tx-cockpit__etiquette--debut">
          {max}
        </text>
      </svg>
      <figcaption class="tx-cockpit__legende">
        <span class="tx-cockpit__pastille tx-cockpit__rdv" /> Rendez-vous ({total.rdv})
        <span class="tx-cockpit__pastille tx-cockpit__depart" /> Départs ({total.dep})
      </figcaption>
    </figure>
  );
}

/** Barres horizontales en HTML : les libellés restent lisibles à 360 px comme à l'impression. */
export function BarresStatuts({
  statuts,
}: {
  statuts: readonly { statut: string; nombre: number }[];
}): JSX.Element {
  const max = Math.max(1, ...statuts.map((s) => s.nombre));
  return (
    <ul class="tx-cockpit__statuts" aria-label="Demandes par statut">
      {statuts.map((s) => (
        <li key={s.statut}>
          <span class="tx-cockpit__statut">{s.statut || '(sans statut)'}</span>
          <span class="tx-cockpit__barre">
            <span class="tx-cockpit__rdv" style={{ width: `${(s.nombre / max) * 100}%` }} />
          </span>
          <strong>{s.nombre}</strong>
        </li>
      ))}
    </ul>
  );
}
