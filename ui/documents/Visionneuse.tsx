// Visualiseur PDF A4 : la feuille dessinée à l'échelle, zoom, ajustement, plein écran, pages,
// orientation, et les actions Imprimer / Enregistrer PDF / Partager / Externe.
import type { JSX } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { AlerteAbsents } from './AlerteAbsents';
import type { DonneesDocument } from './donnees';
import { FeuilleA4 } from './FeuilleA4';
import { NOMS_ORIENTATION, type Orientation } from './orientation';
import { useToucheEchap } from '../composants/useToucheEchap';
import { paginerPdf } from './ecrivain';
import {
  debutsFixes,
  type ModeAjustement,
  tailleFeuille,
  zoomAjuste,
  zoomArriere,
  zoomAvant,
} from './visionneuseCalculs';

export interface ProprietesVisionneuse {
  donnees: DonneesDocument;
  /** Message courant de l'écran de module, montré quand le visualiseur n'a rien à dire. */
  message: string;
  surOrientation: (orientation: Orientation) => void;
  surImprimer: () => Promise<void>;
  surEnregistrer: () => Promise<void>;
  surExterne: () => Promise<void>;
  /** Rend le texte à afficher (partage d'une liste) ou null (l'écran l'annonce lui-même). */
  surPartager: () => Promise<string | null>;
  surFermer: () => void;
}

const ORIENTATIONS: readonly Orientation[] = ['portrait', 'landscape'];

export function Visionneuse(props: ProprietesVisionneuse): JSX.Element {
  const { donnees: d, surFermer } = props;
  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeAjustement>('width');
  const [pleinEcran, setPleinEcran] = useState(false);
  const [page, setPage] = useState(0);
  const [operation, setOperation] = useState('');
  const scene = useRef<HTMLDivElement>(null);
  const feuille = useRef<HTMLDivElement>(null);
  const [hauteurContenu, setHauteurContenu] = useState(0);
  const [tailleScene, setTailleScene] = useState({ largeur: 0, hauteur: 0 });

  // Pages du PDF lui-même, calculées par l'écrivain ; un découpage d'attente en attendant.
  const [pagination, setPagination] = useState<{
    pour: DonneesDocument;
    debuts: number[];
    absents: string[];
  } | null>(null);
  const connue = pagination?.pour === d;
  const debuts = connue ? pagination.debuts : debutsFixes(d.lignes.length, d.orientation);
  const pages = debuts.length;
  const { largeur, hauteurMin } = tailleFeuille(d.orientation);
  const hauteurNaturelle = Math.max(hauteurMin, hauteurContenu);
  const format = NOMS_ORIENTATION[d.orientation];

  // Orientation ou titre nouveaux : première page, ajustement à la largeur.
  // biome-ignore lint/correctness/useExhaustiveDependencies: ces deux valeurs déclenchent le retour à la première page, sans être lues.
  useEffect(() => {
    setPage(0);
    setMode('width');
  }, [d.orientation, d.titre]);

  useToucheEchap(surFermer);

  // Le découpage du PDF peut compter moins de pages que celui d'attente.
  useEffect(() => {
    setPage((p) => Math.min(p, pages - 1));
  }, [pages]);

  useEffect(() => {
    let actif = true;
    paginerPdf(d).then(
      (resultat) => {
        if (actif) setPagination({ pour: d, ...resultat });
      },
      // Écrivain indisponible : le découpage d'attente reste, l'export dira l'erreur.
      () => undefined,
    );
    return () => {
      actif = false;
    };
  }, [d]);

  // La scène est observée en continu ; la fenêtre aussi (plein écran, rotation).
  useEffect(() => {
    const element = scene.current;
    if (!element) return;
    const mesurer = () =>
      setTailleScene({ largeur: element.clientWidth, hauteur: element.clientHeight });
    mesurer();
    const observateur = new ResizeObserver(mesurer);
    observateur.observe(element);
    window.addEventListener('resize', mesurer);
    return () => {
      observateur.disconnect();
      window.removeEventListener('resize', mesurer);
    };
  }, []);

  // biome-ignore lint/correctness/useExhaustiveDependencies: la hauteur se remesure quand le document ou la page affichée change.
  useLayoutEffect(() => {
    setHauteurContenu(feuille.current?.scrollHeight ?? 0);
  }, [d, page]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: plein écran et page changent la scène à ajuster sans être lus ici.
  useEffect(() => {
    const image = requestAnimationFrame(() => {
      const z = zoomAjuste(mode, zoom, tailleScene, { largeur, hauteurNaturelle });
      if (z !== null) setZoom(z);
    });
    return () => cancelAnimationFrame(image);
  }, [mode, zoom, tailleScene, largeur, hauteurNaturelle, pleinEcran, page]);

  const mener = async (texte: string, action: () => Promise<void> | void) => {
    setOperation(texte);
    try {
      await action();
    } finally {
      setOperation('');
    }
  };

  const statut = operation || props.message;
  // Un caractère qu'aucune police du PDF ne dessine est annoncé avant tout enregistrement.
  const absents = connue ? pagination.absents : [];
  const classe = `tx-visionneuse${pleinEcran ? ' tx-visionneuse--plein' : ''}`;
  return (
    <div class="tx-dialogue-voile tx-visionneuse-voile">
      <div
        class={classe}
        role="dialog"
        aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${d.titre}`}
      >
        <div class="tx-visionneuse__haut">
          <button
            type="button"
            class="tx-bouton tx-bouton--petit tx-bouton--discret"
            aria-label="Retour à l'écran précédent"
            onClick={surFermer}
          >
            Retour
          </button>
          <strong class="tx-visionneuse__titre" title={d.titre}>
            {d.titre}
          </strong>
          <button
            type="button"
            class="tx-bouton tx-bouton--petit"
            aria-label="Fermer le visualiseur documentaire"
            onClick={surFermer}
          >
            Fermer
          </button>
        </div>
        <div class="tx-visionneuse__zoom">
          <div class="tx-orientation__choix" role="radiogroup" aria-label="Orientation A4">
            {ORIENTATIONS.map((o) => (
              <button
                key={o}
                type="button"
                role="radio"
                aria-checked={d.orientation === o}
                class={
                  d.orientation === o
                    ? 'tx-orientation__bouton tx-orientation__bouton--actif'
                    : 'tx-orientation__bouton'
                }
                onClick={() => props.surOrientation(o)}
              >
                {NOMS_ORIENTATION[o]}
              </button>
            ))}
          </div>
          <span class="tx-visionneuse__groupe">
            <button
              type="button"
              class="tx-bouton tx-bouton--petit"
              aria-label="Zoom arrière"
              onClick={() => {
                setMode('manual');
                setZoom(zoomArriere);
              }}
            >
              −
            </button>
            <span class="tx-visionneuse__pourcent">{Math.round(zoom * 100)} %</span>
            <button
              type="button"
              class="tx-bouton tx-bouton--petit"
              aria-label="Zoom avant"
              onClick={() => {
                setMode('manual');
                setZoom(zoomAvant);
              }}
            >
              +
            </button>
          </span>
          <span class="tx-visionneuse__groupe">
            <button
              type="button"
              class={`tx-bouton tx-bouton--petit${mode === 'width' ? ' tx-bouton--actif' : ''}`}
              aria-pressed={mode === 'width'}
              title="Ajuster à la largeur"
              onClick={() => setMode('width')}
            >
              Largeur
            </button>
            <button
              type="button"
              class={`tx-bouton tx-bouton--petit${mode === 'page' ? ' tx-bouton--actif' : ''}`}
              aria-pressed={mode === 'page'}
              title="Ajuster à la page entière"
              onClick={() => setMode('page')}
            >
              Page
            </button>
            <button
              type="button"
              class={`tx-bouton tx-bouton--petit${pleinEcran ? ' tx-bouton--actif' : ''}`}
              aria-pressed={pleinEcran}
              onClick={() => setPleinEcran((p) => !p)}
            >
              {pleinEcran ? 'Réduire' : 'Plein écran'}
            </button>
          </span>
          <span class="tx-visionneuse__groupe">
            <button
              type="button"
              class="tx-bouton tx-bouton--petit"
              disabled={page === 0}
              onClick={() => setPage((p) => Math.max(0, p - 1))}
            >
              Préc.
            </button>
            <span class="tx-visionneuse__page" aria-busy={!connue}>
              Page {page + 1} / {connue ? pages : '…'}
            </span>
            <button
              type="button"
              class="tx-bouton tx-bouton--petit"
              disabled={page >= pages - 1}
              onClick={() => setPage((p) => Math.min(pages - 1, p + 1))}
            >
              Suiv.
            </button>
          </span>
        </div>
        <div class="tx-visionneuse__scene" ref={scene}>
          <div
            class="tx-visionneuse__cadre"
            style={{
              width: `${Math.ceil(largeur * zoom)}px`,
              height: `${Math.ceil(hauteurNaturelle * zoom)}px`,
            }}
          >
            <div
              ref={feuille}
              class="tx-visionneuse__feuille"
              style={{
                width: `${largeur}px`,
                minHeight: `${hauteurMin}px`,
                transform: `scale(${zoom})`,
              }}
            >
              <FeuilleA4
                donnees={d}
                page={Math.min(page, pages - 1)}
                debuts={debuts}
                provisoire={!connue}
              />
            </div>
          </div>
        </div>
        <div class="tx-visionneuse__bas">
          <AlerteAbsents absents={absents} />
          {statut && (
            <p class="tx-visionneuse__statut" role="status" aria-live="polite">
              {statut}
            </p>
          )}
          <div class="tx-visionneuse__actions">
            <button
              type="button"
              class="tx-bouton"
              onClick={() =>
                void mener(`Ouverture de la boîte d'impression A4 ${format}…`, props.surImprimer)
              }
            >
              Imprimer
            </button>
            <button
              type="button"
              class="tx-bouton tx-bouton--primaire"
              onClick={() =>
                void mener(`Enregistrement du PDF A4 ${format}…`, props.surEnregistrer)
              }
            >
              Enregistrer PDF
            </button>
            <button
              type="button"
              class="tx-bouton"
              onClick={async () => {
                setOperation('Préparation du partage PDF…');
                const texte = await props.surPartager().catch(() => 'Partage PDF impossible.');
                setOperation(texte ?? '');
              }}
            >
              Partager
            </button>
            <button
              type="button"
              class="tx-bouton"
              title="Ouvrir dans une application PDF externe (facultatif)"
              onClick={() => void mener(`Enregistrement du PDF A4 ${format}…`, props.surExterne)}
            >
              Externe
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
