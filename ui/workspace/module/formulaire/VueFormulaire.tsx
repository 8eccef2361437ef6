// Vue formulaire : création ou modification d'une fiche, champs générés du catalogue dans l'ordre,
// calculés recalculés à chaque frappe.
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { moduleParTable } from '../../../core/catalogue';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { avertissementsFormulaire } from './avertissements';
import { ChampFormulaire } from './ChampFormulaire';
import { cleAffichage } from '../cleAffichage';
import type { Gabarit } from './gabarit';
import { GrilleChamps } from './GrilleChamps';
import { presentationChamp } from './presentationChamp';
import type { ErreursChamps } from './validation';

export interface ProprietesVueFormulaire {
  module: DefinitionModule;
  valeurs: ValeursFiche;
  champs: readonly DefinitionChamp[];
  erreurs: ErreursChamps;
  enEdition: boolean;
  modeFormation: boolean;
  devise: string;
  gabarit: Gabarit;
  peutEcrire: boolean;
  references: Readonly<Record<string, readonly ValeursFiche[]>>;
  surChangement: (cle: string, valeur: unknown) => void;
  surCreationRapide: (champ: DefinitionChamp) => void;
  surEnregistrer: () => void;
  surAnnuler: () => void;
  surEntrainer: () => void;
}

const SUGGESTIONS_MAX = 200;

export function VueFormulaire(props: ProprietesVueFormulaire): JSX.Element {
  const { module, devise } = props;
  const presentations = useMemo(
    () => new Map(module.champs.map((c) => [c.cle, presentationChamp(c, devise)])),
    [module, devise],
  );
  const avertissements = useMemo(
    () => avertissementsFormulaire(module, props.valeurs, devise),
    [module, props.valeurs, devise],
  );
  // Clés d'affichage des tables désignées, une fois par chargement.
  const suggestions = useMemo(() => {
    const parTable = new Map<string, string[]>();
    for (const [table, fiches] of Object.entries(props.references)) {
      parTable.set(table, [...new Set(fiches.map(cleAffichage))]);
    }
    return parTable;
  }, [props.references]);

  const rendreChamp = (champ: DefinitionChamp) => {
    let proposees: string[] | undefined;
    let titreCreation: string | undefined;
    if (champ.type === 'reference') {
      const valeur = String(props.valeurs[champ.cle] ?? '').toLowerCase();
      proposees = (suggestions.get(champ.reference) ?? [])
        .filter((s) => s.toLowerCase().includes(valeur))
        .slice(0, SUGGESTIONS_MAX);
      const cible = moduleParTable(champ.reference);
      titreCreation = cible ? `Créer rapidement : ${cible.objetCentral}` : undefined;
    }
    return (
      <ChampFormulaire
        champ={champ}
        presentation={presentations.get(champ.cle)!}
        valeur={props.valeurs[champ.cle]}
        erreur={props.erreurs[champ.cle]}
        avertissement={avertissements[champ.cle]}
        devise={devise}
        suggestions={proposees}
        titreCreationRapide={titreCreation}
        surCreationRapide={
          champ.type === 'reference' && props.peutEcrire && titreCreation
            ? () => props.surCreationRapide(champ)
            : undefined
        }
        surChangement={(v) => props.surChangement(champ.cle, v)}
      />
    );
  };

  return (
    <form
      class="tx-carte tx-module__formulaire"
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        props.surEnregistrer();
      }}
    >
      <div class="tx-module__formulaire-tete">
        <h2 class="tx-module__formulaire-titre">
          {props.enEdition ? 'Modifier' : 'Enregistrer'} — {module.objetCentral}
        </h2>
        {!props.enEdition && !props.modeFormation && (
          <button
            type="button"
            class="tx-bouton tx-bouton--petit tx-bouton--or"
            onClick={props.surEntrainer}
          >
            S'entraîner sur ce formulaire
          </button>
        )}
      </div>
      <GrilleChamps
        champs={props.champs}
        presentations={presentations}
        gabarit={props.gabarit}
        rendreChamp={rendreChamp}
      />
      <div class="tx-module__formulaire-pied">
        <button type="button" class="tx-bouton" onClick={props.surAnnuler}>
          Annuler
        </button>
        <button type="submit" class="tx-bouton tx-bouton--primaire">
          {props.enEdition ? 'Mettre à jour' : 'Enregistrer'}
        </button>
      </div>
    </form>
  );
}
