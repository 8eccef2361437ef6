// Carte d'affichage des formulaires (curseurs, aperçu, valeurs par défaut), des commandes de
// sauvegarde chiffrée et des outils de données d'exemple.
import type { ComponentChildren, JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Dialogue } from '../../composants/Dialogue';
import { Icone } from '../../composants/Icone';
import { compterExemples } from '../../store/exemples';
import {
  BORNES_ECART,
  BORNES_HAUTEUR,
  type AffichageFormulaire,
} from '../theme/affichage-formulaire';

export interface ProprietesCarteAffichage {
  affichage: AffichageFormulaire;
  telephone: boolean;
  exemplesEnCours: boolean;
  /** Export et restauration des sauvegardes chiffrées, entre « Rétablir » et les exemples. */
  commandesSauvegarde: ComponentChildren;
  surAffichage: (valeurs: AffichageFormulaire) => void;
  surRetablir: () => void;
  surGenererExemples: () => void;
  surEffacerExemples: () => void;
}

export function CarteAffichage(p: ProprietesCarteAffichage): JSX.Element {
  const unite = p.telephone ? ' dp' : ' px';
  // Ce que l'effacement emporterait, module par module : demandé avant d'effacer.
  const [aEffacer, setAEffacer] = useState<{ module: string; nb: number }[] | null>(null);
  return (
    <section id="parametres-affichage" class="tx-carte">
      <h2 class="tx-carte__titre">
        <Icone nom="parametres" />
        Affichage des formulaires, sauvegardes chiffrées et exemples
      </h2>
      <div class="tx-grille-champs">
        <Curseur
          libelle="Hauteur"
          valeur={p.affichage.hauteurChampPx}
          unite={unite}
          bornes={BORNES_HAUTEUR}
          surValeur={(v) => p.surAffichage({ ...p.affichage, hauteurChampPx: v })}
        />
        <Curseur
          libelle="Écart libellé"
          valeur={p.affichage.espacementLibellePx}
          unite={unite}
          bornes={BORNES_ECART}
          surValeur={(v) => p.surAffichage({ ...p.affichage, espacementLibellePx: v })}
        />
      </div>
      <div class="tx-apercu-affichage">
        <div class="tx-apercu-affichage__titre">Aperçu immédiat (mémorisé pour votre compte)</div>
        <label class="tx-champ">
          <span class="tx-libelle">Exemple de libellé</span>
          <input
            class="tx-saisie"
            type="text"
            readOnly
            value={
              p.telephone
                ? 'Saisie 40 dp / 2 dp — compacte et confortable'
                : 'Saisie confortable 16 px — hauteur et espacement appliqués'
            }
          />
        </label>
      </div>
      <div class="tx-rangee tx-parametres__actions">
        <button type="button" class="tx-bouton" onClick={p.surRetablir}>
          {p.telephone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
        </button>
        {p.commandesSauvegarde}
        <button
          type="button"
          class="tx-bouton"
          disabled={p.exemplesEnCours}
          onClick={p.surGenererExemples}
        >
          <Icone nom="exemples" taille={18} />
          Générer des exemples
        </button>
        <button
          type="button"
          class="tx-bouton tx-bouton--danger"
          disabled={p.exemplesEnCours}
          onClick={() => void compterExemples().then(setAEffacer)}
        >
          <Icone nom="effacer" taille={18} />
          Effacer les exemples
        </button>
      </div>
      {aEffacer && (
        <DialogueEffacerExemples
          comptes={aEffacer}
          surAnnuler={() => setAEffacer(null)}
          surConfirmer={() => {
            setAEffacer(null);
            p.surEffacerExemples();
          }}
        />
      )}
    </section>
  );
}

function DialogueEffacerExemples({
  comptes,
  surAnnuler,
  surConfirmer,
}: {
  comptes: { module: string; nb: number }[];
  surAnnuler: () => void;
  surConfirmer: () => void;
}): JSX.Element {
  const total = comptes.reduce((somme, c) => somme + c.nb, 0);
  return (
    <Dialogue
      titre="Effacer les exemples ?"
      surFermer={surAnnuler}
      actions={
        <>
          <button type="button" class="tx-bouton" onClick={surAnnuler}>
            Annuler
          </button>
          {total > 0 && (
            <button type="button" class="tx-bouton tx-bouton--danger" onClick={surConfirmer}>
              Effacer {total} fiche{total > 1 ? 's' : ''} d'exemple
            </button>
          )}
        </>
      }
    >
      {total === 0 ? (
        <p>Aucune fiche d'exemple à effacer.</p>
      ) : (
        <>
          <p>Ces fiches d'exemple seront supprimées définitivement :</p>
          <ul>
            {comptes.map((c) => (
              <li key={c.module}>
                {c.module} : {c.nb} fiche{c.nb > 1 ? 's' : ''}
              </li>
            ))}
          </ul>
          <p>Vos fiches réelles sont préservées.</p>
        </>
      )}
    </Dialogue>
  );
}

interface ProprietesCurseur {
  libelle: string;
  valeur: number;
  unite: string;
  bornes: { min: number; max: number };
  surValeur: (valeur: number) => void;
}

function Curseur({ libelle, valeur, unite, bornes, surValeur }: ProprietesCurseur): JSX.Element {
  return (
    <label class="tx-champ">
      <span class="tx-libelle">
        {libelle} ({valeur}
        {unite})
      </span>
      <input
        type="range"
        class="tx-curseur"
        min={bornes.min}
        max={bornes.max}
        value={valeur}
        onInput={(e) => surValeur(Number(e.currentTarget.value))}
      />
    </label>
  );
}
