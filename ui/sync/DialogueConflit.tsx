// Fenêtre de résolution des conflits : la première entrée de la liste en attente, les deux
// versions côte à côte ; « Reporter » (ou le retour) vide toute la liste sans rien changer.
import type { JSX } from 'preact';
import { moduleParTable } from '../core/catalogue';
import { Dialogue } from '../composants/Dialogue';
import { useDispositionTelephone } from '../composants/disposition-telephone';
import { Icone } from '../composants/Icone';
import { lignesComparaison } from './comparaison';
import { type ChoixConflit, type EntreeConflit, versionOuUn } from './conflits';
import './sync.css';

export interface ProprietesDialogueConflit {
  conflits: readonly EntreeConflit[];
  /** Une résolution est en cours : les trois boutons sont désactivés. */
  occupe: boolean;
  surResoudre: (entree: EntreeConflit, choix: ChoixConflit) => void;
  surReporter: () => void;
}

const BADGES = {
  wifi: 'Conflit Wi-Fi (HTTP 409)',
  paquet: 'Conflit paquet local (.json)',
} as const;

export function DialogueConflit(p: ProprietesDialogueConflit): JSX.Element | null {
  const telephone = useDispositionTelephone();
  const entree = p.conflits[0];
  if (!entree) return null;
  const n = p.conflits.length;
  const comparees = lignesComparaison(entree.table, entree.local, entree.distant);
  // Sur un téléphone, les champs qui diffèrent d'abord : l'écran n'en montre que quelques-uns.
  const lignes = telephone
    ? [...comparees.filter((l) => l.differe), ...comparees.filter((l) => !l.differe)]
    : comparees;
  const wifi = entree.source === 'wifi';
  return (
    <Dialogue
      titre={`Conflit de synchronisation (${n} restant${n > 1 ? 's' : ''})`}
      nomAccessible="Résolution de conflit de synchronisation"
      largeurMax={680}
      actions={
        <>
          <button
            type="button"
            class="tx-bouton"
            disabled={p.occupe}
            onClick={() => p.surResoudre(entree, 'distant')}
          >
            Prendre la version distante
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            disabled={p.occupe}
            onClick={() => p.surResoudre(entree, 'local')}
          >
            Garder ma version locale
          </button>
        </>
      }
    >
      <div class="tx-conflit__entete">
        <p class="tx-conflit__ligne-module">
          Module : {moduleParTable(entree.table)?.nom ?? entree.table} · Fiche{' '}
          <code>{entree.id.slice(0, 12)}</code> ·{' '}
          <span class="tx-badge tx-badge--orange">{BADGES[entree.source]}</span>
        </p>
        <button
          type="button"
          class="tx-bouton tx-bouton--discret tx-bouton--petit"
          disabled={p.occupe}
          onClick={p.surReporter}
        >
          <Icone nom="fermer" taille={16} />
          Reporter
        </button>
      </div>
      <p class="tx-muet">
        Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous
        et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.
      </p>
      <div class="tx-tableau-cadre">
        <table class="tx-tableau tx-conflit__tableau">
          <thead>
            <tr>
              <th>Champ</th>
              <th>
                {wifi ? 'Ma version' : 'Ma version locale'} (v{versionOuUn(entree.local)})
              </th>
              <th>
                {wifi ? "Version de l'appareil maître" : 'Version distante / Maître'} (v
                {versionOuUn(entree.distant)})
              </th>
            </tr>
          </thead>
          <tbody>
            {lignes.map((l) => (
              <tr key={l.cle} class={l.differe ? 'tx-conflit__ecart' : undefined}>
                <td>{l.libelle}</td>
                <td>{l.local}</td>
                <td>{l.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Dialogue>
  );
}
