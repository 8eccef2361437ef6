// Fenêtre de résolution des conflits : la première entrée de la liste en attente, les deux
// versions côte à côte ; « Reporter » (ou le retour) vide toute la liste sans rien changer.
import type { JSX } from 'preact';
import { moduleParTable } from '../core/catalogue';
import { isoVersDateFr } from '../core/dates';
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
  /** Devise des paramètres, pour afficher les montants comme ailleurs. */
  devise?: string;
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
  const comparees = lignesComparaison(entree.table, entree.local, entree.distant, p.devise);
  // Sur un téléphone, les champs qui diffèrent d'abord : l'écran n'en montre que quelques-uns.
  const lignes = telephone
    ? [...comparees.filter((l) => l.differe), ...comparees.filter((l) => !l.differe)]
    : comparees;
  const wifi = entree.source === 'wifi';
  const suppression = entree.suppression;
  // Conflit de suppression : un bouton pour chaque côté, nommé par ce qu'il fait.
  const gardee: ChoixConflit = suppression?.cote === 'local' ? 'distant' : 'local';
  const boutons: [string, ChoixConflit, string][] = suppression
    ? [
        ['Supprimer', suppression.cote, 'tx-bouton--danger'],
        ['Garder cette version', gardee, 'tx-bouton--primaire'],
      ]
    : [
        ['Prendre la version distante', 'distant', ''],
        ['Garder ma version locale', 'local', 'tx-bouton--primaire'],
      ];
  const entete = (cote: ChoixConflit, fiche: EntreeConflit['local']) => {
    if (suppression?.cote === cote) {
      const { deleted_at, deleted_by } = suppression.pierre;
      return `Supprimée le ${isoVersDateFr(deleted_at)}${deleted_by ? ` par ${deleted_by}` : ''}`;
    }
    if (cote === 'local')
      return `${wifi ? 'Ma version' : 'Ma version locale'} (v${versionOuUn(fiche)})`;
    return `${wifi ? "Version de l'appareil maître" : 'Version distante / Maître'} (v${versionOuUn(fiche)})`;
  };
  return (
    <Dialogue
      titre={`Conflit de synchronisation (${n} restant${n > 1 ? 's' : ''})`}
      nomAccessible="Résolution de conflit de synchronisation"
      largeurMax={680}
      actions={boutons.map(([libelle, choix, classe]) => (
        <button
          key={libelle}
          type="button"
          class={`tx-bouton ${classe}`}
          disabled={p.occupe}
          onClick={() => p.surResoudre(entree, choix)}
        >
          {libelle}
        </button>
      ))}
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
      {suppression ? (
        <p class="tx-muet">
          Cette fiche a été supprimée sur un appareil après avoir été modifiée sur l'autre.
          Supprimez-la partout ou gardez la version modifiée : rien n'est effacé sans votre choix.
        </p>
      ) : (
        <p class="tx-muet">
          Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous
          et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.
        </p>
      )}
      <div class="tx-tableau-cadre tx-conflit__cadre">
        <table class="tx-tableau tx-conflit__tableau">
          <thead>
            <tr>
              <th>Champ</th>
              <th>{entete('local', entree.local)}</th>
              <th>{entete('distant', entree.distant)}</th>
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
