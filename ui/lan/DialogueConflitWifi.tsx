// Fenêtre de résolution d'un conflit Wi-Fi (HTTP 409) sur le collaborateur : les deux versions
// côte à côte, champs techniques masqués, puis le choix de la version à conserver.
import type { JSX } from 'preact';
import { moduleParTable } from '../core/catalogue';
import { estCleMetadonnee } from '../store/metadonnees';
import { Dialogue } from '../workspace/commun/Dialogue';
import type { EntreeConflit } from './client-collaborateur';

export interface ProprietesDialogueConflit {
  conflits: readonly EntreeConflit[];
  enCours: boolean;
  surResoudre: (choix: 'local' | 'distant') => void;
  surReporter: () => void;
}

const texte = (v: unknown) =>
  v === undefined || v === null ? '—' : typeof v === 'object' ? JSON.stringify(v) : String(v);
const version = (v: unknown) => (typeof v === 'number' ? v : 1);

export function DialogueConflitWifi(p: ProprietesDialogueConflit): JSX.Element | null {
  const entree = p.conflits[0];
  if (!entree) return null;
  const module = moduleParTable(entree.table);
  const cles = [...new Set([...Object.keys(entree.local), ...Object.keys(entree.distant)])].filter(
    (c) => !estCleMetadonnee(c),
  );
  const n = p.conflits.length;
  return (
    <Dialogue
      titre={`Conflit de synchronisation (${n} restant${n > 1 ? 's' : ''})`}
      nomAccessible="Résolution de conflit de synchronisation"
      large
      actions={
        <>
          <button
            type="button"
            class="tx-bouton"
            disabled={p.enCours}
            onClick={() => p.surResoudre('distant')}
          >
            Prendre la version distante
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            disabled={p.enCours}
            onClick={() => p.surResoudre('local')}
          >
            Garder ma version locale
          </button>
        </>
      }
    >
      <p>
        Module : {module?.nom ?? entree.table} · Fiche <code>{entree.id.slice(0, 12)}</code> ·{' '}
        <span class="tx-badge tx-badge--orange">
          {entree.source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)'}
        </span>{' '}
        <button
          type="button"
          class="tx-bouton tx-bouton--petit"
          disabled={p.enCours}
          onClick={p.surReporter}
        >
          Reporter
        </button>
      </p>
      <p class="tx-carte__texte">
        Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous
        et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.
      </p>
      <div class="tx-tableau-cadre">
        <table class="tx-tableau tx-conflit__table">
          <thead>
            <tr>
              <th>Champ</th>
              <th>Ma version locale (v{version(entree.local.version_enregistrement)})</th>
              <th>Version distante / Maître (v{version(entree.distant.version_enregistrement)})</th>
            </tr>
          </thead>
          <tbody>
            {cles.map((cle) => {
              const l = texte(entree.local[cle]);
              const d = texte(entree.distant[cle]);
              return (
                <tr key={cle} class={l !== d ? 'tx-conflit__differe' : undefined}>
                  <td>{module?.champs.find((c) => c.cle === cle)?.libelle ?? cle}</td>
                  <td>{l}</td>
                  <td>{d}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </Dialogue>
  );
}
