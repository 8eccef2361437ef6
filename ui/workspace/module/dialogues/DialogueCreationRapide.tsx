// Création rapide d'une fiche désignée depuis un champ référence, sans quitter le formulaire.
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { Dialogue } from '../../../composants/Dialogue';
import { ChampFormulaire } from '../formulaire/ChampFormulaire';
import type { Gabarit } from '../formulaire/gabarit';
import { GrilleChamps } from '../formulaire/GrilleChamps';
import { presentationChamp } from '../formulaire/presentationChamp';

export interface EtatCreationRapide {
  champCle: string;
  modCible: DefinitionModule;
  valeurs: ValeursFiche;
  erreur: string;
}

const CHAMPS_MONTRES = 6;

/**
 * Les six premiers champs ni calculés ni multi-lignes, puis les autres obligatoires de ce genre :
 * le contrôle porte sur tous les champs de la cible, chacun doit donc pouvoir être rempli ici.
 */
export function champsCreationRapide(module: DefinitionModule): DefinitionChamp[] {
  const eligibles = module.champs.filter((c) => c.type !== 'calcule' && c.type !== 'textarea');
  const premiers = eligibles.slice(0, CHAMPS_MONTRES);
  return [...premiers, ...eligibles.slice(CHAMPS_MONTRES).filter((c) => c.obligatoire)];
}

export interface ProprietesDialogueCreationRapide {
  etat: EtatCreationRapide;
  devise: string;
  gabarit: Gabarit;
  surChangement: (cle: string, valeur: unknown) => void;
  surCreer: () => void;
  surFermer: () => void;
}

export function DialogueCreationRapide({
  etat,
  devise,
  gabarit,
  surChangement,
  surCreer,
  surFermer,
}: ProprietesDialogueCreationRapide): JSX.Element {
  const cible = etat.modCible;
  const champs = useMemo(() => champsCreationRapide(cible), [cible]);
  const presentations = useMemo(
    () => new Map(cible.champs.map((c) => [c.cle, presentationChamp(c, devise)])),
    [cible, devise],
  );
  return (
    <Dialogue
      titre={`Création rapide — ${cible.objetCentral}`}
      nomAccessible={`Création rapide : ${cible.objetCentral}`}
      surFermer={surFermer}
      large
      actionTitre={
        <button
          type="button"
          class="tx-bouton tx-bouton--petit tx-bouton--discret"
          onClick={surFermer}
        >
          Fermer
        </button>
      }
    >
      <form
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          surCreer();
        }}
      >
        <GrilleChamps
          champs={champs}
          presentations={presentations}
          gabarit={gabarit}
          rendreChamp={(champ) => (
            <ChampFormulaire
              champ={champ}
              presentation={presentations.get(champ.cle)!}
              valeur={etat.valeurs[champ.cle]}
              devise={devise}
              prefixeId="rapide"
              sansEntreeVide
              surChangement={(v) => surChangement(champ.cle, v)}
            />
          )}
        />
        {etat.erreur && (
          <p class="tx-module__erreur" role="alert">
            {etat.erreur}
          </p>
        )}
        <div class="tx-dialogue__actions">
          <button type="button" class="tx-bouton" onClick={surFermer}>
            Annuler
          </button>
          <button type="submit" class="tx-bouton tx-bouton--primaire">
            Créer et sélectionner
          </button>
        </div>
      </form>
    </Dialogue>
  );
}
