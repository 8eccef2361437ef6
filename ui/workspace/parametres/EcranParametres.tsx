// Écran des paramètres (propriétaire sur le principal) : rubriques au téléphone, message,
// identité, visuels A4, orientation des documents et affichage des formulaires.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { CarteMotDePasseReseau } from '../../access/CarteMotDePasseReseau';
import { CartePlanification } from '../../sync/CartePlanification';
import { CommandesSauvegarde } from '../../sync/CommandesSauvegarde';
import {
  NOMS_ORIENTATION,
  type GenreDocument,
  type MemoireOrientation,
  type Orientation,
} from '../../documents/orientation';
import {
  BarreInformation,
  type MessageInformation,
  type TonMessage,
} from '../../composants/BarreInformation';
import type { AffichageFormulaire } from '../theme/affichage-formulaire';
import { CarteAffichage } from './CarteAffichage';
import { CarteIdentite } from './CarteIdentite';
import { CarteOrientation, type GenreRegle } from './CarteOrientation';
import { CarteVisuels, VISUELS, type GenreVisuel } from './CarteVisuels';
import { lireImage } from './lecture-image';
import type { Structure } from '../../core/structure';

export const MESSAGE_PARAMETRES_DEFAUT = 'Identité et préférences documentaires enregistrées.';

const MESSAGES_ORIENTATION: Record<GenreRegle, string> = {
  fiche: 'Orientation des fiches individuelles enregistrée : ',
  liste: 'Orientation des états récapitulatifs enregistrée : ',
  vierge: 'Orientation des fiches vierges enregistrée : ',
};

export interface ProprietesEcranParametres {
  structure: Structure;
  /** Compte connecté, auteur de l'entrée de journal d'une restauration. */
  identifiant: string;
  message: MessageInformation | null;
  orientations: MemoireOrientation;
  affichage: AffichageFormulaire;
  telephone: boolean;
  exemplesEnCours: boolean;
  /** Identité modifiée et pas encore enregistrée : la coquille demande avant de quitter. */
  surFormulaireModifie: (modifie: boolean) => void;
  surEnregistrer: (structure: Structure, message?: string) => void;
  surMessage: (texte: string, ton?: TonMessage) => void;
  surFermerMessage: () => void;
  surOrientation: (genre: GenreDocument, orientation: Orientation) => void;
  surRetablirOrientations: () => void;
  surAffichage: (valeurs: AffichageFormulaire) => void;
  surRetablirAffichage: () => void;
  surGenererExemples: () => void;
  surEffacerExemples: () => void;
  /** Sauvegarde restaurée : paramètres reçus (s'il y en avait), modules à recompter. */
  surSauvegardeRestauree: (structure: Record<string, unknown> | undefined) => void;
}

const RUBRIQUES = [
  ['parametres-identite', 'Identité'],
  ['parametres-visuels', 'Visuels A4'],
  ['parametres-orientation', 'Orientation'],
  ['parametres-affichage', 'Affichage'],
  ['parametres-reseau', 'Wi-Fi'],
] as const;

/** Champs de la carte d'identité, les seuls qu'un brouillon retient. */
const CLES_IDENTITE = [
  'nomOrganisme',
  'paysCode',
  'devise',
  'mentionsDroite',
  'villeSignature',
  'signataireFonction',
  'signataireNom',
] as const satisfies readonly (keyof Structure)[];

export function EcranParametres(p: ProprietesEcranParametres): JSX.Element {
  // Identité en cours de saisie, propre au formulaire : rien ne s'applique (devise, titre) avant
  // l'enregistrement, et quitter l'écran sans enregistrer la laisse de côté.
  const [brouillon, setBrouillon] = useState<Partial<Structure> | null>(null);
  const affichee: Structure = { ...p.structure, ...brouillon };
  const modifie = brouillon !== null && CLES_IDENTITE.some((c) => brouillon[c] !== p.structure[c]);
  const signaler = useRef(p.surFormulaireModifie);
  signaler.current = p.surFormulaireModifie;
  useEffect(() => signaler.current(modifie), [modifie]);
  useEffect(() => () => signaler.current(false), []);
  // Paramètres du dernier rendu : la lecture d'une image dure, ce qui est tapé pendant ce temps
  // doit partir avec l'image.
  const structureCourante = useRef(affichee);
  structureCourante.current = affichee;
  /** Tout enregistrement part avec l'identité saisie, qui cesse alors d'être un brouillon. */
  const enregistrer = (structure: Structure, message?: string) => {
    setBrouillon(null);
    p.surEnregistrer(structure, message);
  };
  const importer = async (genre: GenreVisuel, fichier: File) => {
    const visuel = VISUELS.find((v) => v.genre === genre)!;
    const adresse = await lireImage(fichier);
    if (!adresse) {
      p.surMessage('Impossible de charger ce fichier image.', 'erreur');
      return;
    }
    enregistrer(
      { ...structureCourante.current, [visuel.image]: adresse, [visuel.interrupteur]: true },
      'Visuel importé et activé pour vos documents A4.',
    );
  };
  return (
    <div class="tx-pile tx-parametres">
      {p.telephone && (
        <nav class="tx-rubriques" aria-label="Rubriques des paramètres">
          {RUBRIQUES.map(([cible, libelle]) => (
            <a key={cible} href={`#${cible}`} class="tx-rubriques__lien">
              {libelle}
            </a>
          ))}
        </nav>
      )}
      {p.message && (
        <div class="tx-parametres__message">
          <BarreInformation message={p.message} surFermer={p.surFermerMessage} />
        </div>
      )}
      <CarteIdentite
        structure={affichee}
        surModifier={(s) => setBrouillon(Object.fromEntries(CLES_IDENTITE.map((c) => [c, s[c]])))}
        surEnregistrer={() => enregistrer(affichee)}
      />
      <CarteVisuels
        structure={affichee}
        surImporter={(genre, fichier) => void importer(genre, fichier)}
        surInterrupteur={(s) => enregistrer(s)}
        surRetourManuscrit={() =>
          enregistrer(
            { ...affichee, apposerSignature: false, apposerCachet: false },
            'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.',
          )
        }
      />
      <CarteOrientation
        orientations={p.orientations}
        surChoix={(genre, o) => {
          p.surOrientation(genre, o);
          p.surMessage(`${MESSAGES_ORIENTATION[genre]}${NOMS_ORIENTATION[o]}.`, 'succes');
        }}
        surRetablir={() => {
          p.surRetablirOrientations();
          p.surMessage(
            'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
            'succes',
          );
        }}
      />
      <CarteAffichage
        affichage={p.affichage}
        telephone={p.telephone}
        exemplesEnCours={p.exemplesEnCours}
        commandesSauvegarde={
          <CommandesSauvegarde
            structure={p.structure}
            identifiant={p.identifiant}
            surMessage={p.surMessage}
            surRestauree={p.surSauvegardeRestauree}
          />
        }
        surAffichage={p.surAffichage}
        surRetablir={p.surRetablirAffichage}
        surGenererExemples={p.surGenererExemples}
        surEffacerExemples={p.surEffacerExemples}
      />
      <CartePlanification surMessage={p.surMessage} />
      <CarteMotDePasseReseau identifiant={p.identifiant} surMessage={p.surMessage} />
    </div>
  );
}
