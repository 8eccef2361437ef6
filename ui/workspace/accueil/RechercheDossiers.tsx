// Recherche globale des dossiers : par code, demandeur, n° de passeport ou téléphone.
import type { JSX } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import { chercherDossiers, type IndexDossiers } from '../../core/dossiers';

export function RechercheDossiers(p: {
  index: IndexDossiers;
  surOuvrir: (code: string) => void;
}): JSX.Element {
  const [texte, setTexte] = useState('');
  const trouves = useMemo(() => chercherDossiers(p.index, texte), [p.index, texte]);
  return (
    <div class="tx-pile tx-cockpit__recherche">
      <input
        type="search"
        class="tx-saisie"
        placeholder="Rechercher un dossier : code, demandeur, passeport, téléphone…"
        aria-label="Rechercher un dossier"
        value={texte}
        onInput={(e) => setTexte(e.currentTarget.value)}
      />
      {texte.trim() !== '' && (
        <ul class="tx-cockpit__liste" aria-label="Dossiers trouvés">
          {trouves.length === 0 && <li class="tx-muet">Aucun dossier ne correspond.</li>}
          {trouves.map((d) => (
            <li key={d.code}>
              <button type="button" class="tx-cockpit__item" onClick={() => p.surOuvrir(d.code)}>
                <strong>{d.code}</strong>
                <span>
                  {[d.demande?.nom_demandeur, d.demande?.destination_consulat, d.demande?.statut]
                    .map((v) => String(v ?? '').trim())
                    .filter(Boolean)
                    .join(' · ')}
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
