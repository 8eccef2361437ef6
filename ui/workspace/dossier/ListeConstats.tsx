// Constats des contrôles, les plus graves d'abord : pastille de gravité, titre, message ; un clic
// ouvre le dossier quand la liste en mêle plusieurs (cockpit).
import type { JSX } from 'preact';
import type { Constat, Severite } from '../../core/regles-dossiers';

const COULEUR: Readonly<Record<Severite, string>> = {
  Bloquant: 'rouge',
  Attention: 'orange',
  Info: 'bleu',
};

export interface ProprietesListeConstats {
  constats: readonly Constat[];
  vide: string;
  /** Nombre total quand `constats` n'en donne que les premiers : la liste annonce les autres. */
  nombre?: number;
  /** Nom du dossier montré devant chaque constat (cockpit). */
  nommer?: (code: string) => string;
  surOuvrir?: (code: string) => void;
}

export function ListeConstats(p: ProprietesListeConstats): JSX.Element {
  if (p.constats.length === 0) return <p class="tx-muet">{p.vide}</p>;
  const reste = (p.nombre ?? p.constats.length) - p.constats.length;
  return (
    <ul class="tx-dossier__constats">
      {p.constats.map((c, i) => {
        const contenu = (
          <>
            <span class={`tx-badge tx-badge--${COULEUR[c.severite]}`}>{c.severite}</span>
            <span class="tx-dossier__constat-texte">
              <strong>
                {p.nommer ? `${p.nommer(c.code)} — ` : ''}
                {c.titre}
              </strong>
              <span>{c.message}</span>
            </span>
          </>
        );
        return (
          <li key={`${c.regle}-${c.code}-${String(c.fiche?.id ?? '')}-${i}`}>
            {p.surOuvrir ? (
              <button
                type="button"
                class="tx-dossier__constat"
                onClick={() => p.surOuvrir!(c.code)}
              >
                {contenu}
              </button>
            ) : (
              <div class="tx-dossier__constat">{contenu}</div>
            )}
          </li>
        );
      })}
      {reste > 0 && <li class="tx-muet">… et {reste} autre(s).</li>}
    </ul>
  );
}
