// Carte « Identité de votre entreprise et documents A4 » : la saisie change l'enregistrement en
// mémoire (le titre du tableau de bord suit), le magasin n'est écrit que par l'enregistrement.
import type { JSX } from 'preact';
import { Icone } from '../../composants/Icone';
import { SelecteurPays } from '../../composants/SelecteurPays';
import { choisirPays, type Structure } from '../../core/structure';

export interface ProprietesCarteIdentite {
  structure: Structure;
  surModifier: (structure: Structure) => void;
  surEnregistrer: () => void;
}

export function CarteIdentite({
  structure,
  surModifier,
  surEnregistrer,
}: ProprietesCarteIdentite): JSX.Element {
  const champ = (
    cle:
      | 'nomOrganisme'
      | 'villeSignature'
      | 'signataireFonction'
      | 'signataireNom'
      | 'mentionsDroite',
  ) => ({
    value: structure[cle],
    onInput: (e: Event) =>
      surModifier({ ...structure, [cle]: (e.currentTarget as HTMLInputElement).value }),
  });
  return (
    <form
      id="parametres-identite"
      class="tx-carte"
      onSubmit={(e) => {
        e.preventDefault();
        surEnregistrer();
      }}
    >
      <h2 class="tx-carte__titre">
        <Icone nom="entreprise" />
        Identité de votre entreprise et documents A4
      </h2>
      <div class="tx-grille-champs">
        <label class="tx-champ">
          <span class="tx-libelle">Entreprise *</span>
          <input class="tx-saisie" type="text" {...champ('nomOrganisme')} />
        </label>
        <SelecteurPays
          libelle="Pays & devise"
          valeur={structure.paysCode}
          surChoix={(code) => surModifier(choisirPays(structure, code))}
        />
        <label class="tx-champ">
          <span class="tx-libelle">Ville signature</span>
          <input class="tx-saisie" type="text" {...champ('villeSignature')} />
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Fonction</span>
          <input class="tx-saisie" type="text" {...champ('signataireFonction')} />
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Signataire</span>
          <input class="tx-saisie" type="text" {...champ('signataireNom')} />
        </label>
        <label class="tx-champ">
          <span class="tx-libelle">Mentions en-tête A4</span>
          <textarea class="tx-saisie" rows={3} {...champ('mentionsDroite')} />
        </label>
      </div>
      <div class="tx-rangee tx-parametres__actions">
        <button type="submit" class="tx-bouton tx-bouton--primaire">
          <Icone nom="enregistrer" taille={18} />
          Enregistrer l'identité
        </button>
      </div>
    </form>
  );
}
