// Bandeau du collaborateur en haut de chaque écran : état du Wi-Fi, compte, écritures en attente.
import type { JSX } from 'preact';
import { libelleRole } from '../access/roles';

export interface ProprietesBandeau {
  enLigne: boolean;
  nomComplet: string;
  role: string;
  enAttente: number;
  surSynchroniser: () => void;
  surDeconnexion: () => void;
}

export function BandeauCollaborateur(p: ProprietesBandeau): JSX.Element {
  return (
    <div
      class={`tx-bandeau-wifi ${p.enLigne ? 'tx-bandeau-wifi--en-ligne' : 'tx-bandeau-wifi--hors-ligne'}`}
      role="status"
    >
      <span class="tx-bandeau-wifi__texte">
        {p.enLigne ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'}
        {' · '}
        {p.nomComplet} ({libelleRole(p.role)})
        {p.enAttente > 0 && <strong> · {p.enAttente} opération(s) en attente</strong>}
      </span>
      <button type="button" class="tx-bouton tx-bouton--petit" onClick={p.surSynchroniser}>
        Synchroniser
      </button>
      <button type="button" class="tx-bouton tx-bouton--petit" onClick={p.surDeconnexion}>
        Déconnexion
      </button>
    </div>
  );
}
