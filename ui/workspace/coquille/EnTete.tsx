// En-tête collant de la coquille : retour, menu des modules ou repli de la barre latérale,
// icône, logo et titre à gauche ; thème, paramètres et cadenas à droite.
import type { JSX } from 'preact';
import type { Theme } from '../theme/theme';
import { Icone } from '../../composants/Icone';
import { MarqueEnTete } from './MarqueEnTete';

export interface ProprietesEnTete {
  telephone: boolean;
  surAccueil: boolean;
  menuModulesOuvert: boolean;
  barreLateraleRepliee: boolean;
  theme: Theme;
  identifiant: string;
  collaborateur: boolean;
  /** Bouton des paramètres : propriétaire sur le principal. */
  afficherParametres: boolean;
  /** Relance l'ajustement du titre quand l'écran change. */
  ecran: string;
  surRetour: () => void;
  surMenuModules: () => void;
  surBarreLaterale: () => void;
  surTheme: () => void;
  surParametres: () => void;
  surVerrouiller: () => void;
}

export function EnTete(p: ProprietesEnTete): JSX.Element {
  const libelleVerrou = p.collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session';
  const bulleVerrou = p.collaborateur
    ? `Déconnexion (${p.identifiant})`
    : `Verrouiller (${p.identifiant})`;
  return (
    <header class="tx-entete">
      <div class="tx-entete__gauche">
        {!p.surAccueil && (
          <button
            type="button"
            class="tx-bouton tx-bouton--discret tx-bouton--icone tx-entete__retour"
            aria-label="Retour"
            onClick={p.surRetour}
          >
            <Icone nom="chevron-gauche" />
          </button>
        )}
        <button
          type="button"
          class={`tx-bouton tx-bouton--discret tx-entete__menu${p.menuModulesOuvert ? ' tx-entete__menu--ouvert' : ''}`}
          aria-label="Menu principal"
          aria-expanded={p.menuModulesOuvert}
          onClick={p.surMenuModules}
        >
          <Icone nom="menu" />
          {!p.telephone && <span>Modules</span>}
        </button>
        <button
          type="button"
          class="tx-bouton tx-bouton--discret tx-entete__repli"
          onClick={p.surBarreLaterale}
          title={p.barreLateraleRepliee ? 'Afficher menu' : 'Masquer menu'}
        >
          <Icone nom={p.barreLateraleRepliee ? 'menu-afficher' : 'menu-masquer'} />
          <span>{p.barreLateraleRepliee ? 'Afficher menu' : 'Masquer menu'}</span>
        </button>
        <MarqueEnTete telephone={p.telephone} relance={[p.identifiant, p.ecran]} />
      </div>
      <div class="tx-entete__droite">
        {!p.telephone && (
          <button
            type="button"
            class="tx-bouton tx-bouton--discret tx-bouton--icone"
            aria-label="Changer de thème"
            title="Changer de thème"
            onClick={p.surTheme}
          >
            <Icone nom={p.theme === 'clair' ? 'mode-sombre' : 'mode-clair'} />
          </button>
        )}
        {p.afficherParametres && !p.telephone && (
          <button
            type="button"
            class="tx-bouton tx-bouton--discret tx-bouton--icone"
            aria-label="Paramètres"
            title="Paramètres"
            onClick={p.surParametres}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          class="tx-bouton tx-bouton--icone tx-entete__verrou"
          aria-label={libelleVerrou}
          title={bulleVerrou}
          onClick={p.surVerrouiller}
        >
          <Icone nom={p.collaborateur ? 'deconnexion' : 'cadenas'} />
        </button>
      </div>
    </header>
  );
}
