// Formulaire d'un écran de module : ouverture en création (brouillon offert d'abord) ou en
// édition, saisie (brouillon tenu à chaque frappe en création), validation, enregistrement,
// création rapide d'une fiche désignée et confirmation avant d'abandonner une saisie.
import type { JSX } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import type { TonMessage } from '../../../composants/BarreInformation';
import { appliquerCalcules } from '../../../core/catalogue';
import type { DefinitionChamp, DefinitionModule, ValeursFiche } from '../../../core/types';
import { DialogueBrouillon } from '../dialogues/DialogueBrouillon';
import { DialogueCreationRapide } from '../dialogues/DialogueCreationRapide';
import { DialogueQuitter } from '../dialogues/DialogueQuitter';
import { AvisModification } from '../fiche/AvisModification';
import { versionPlusRecente } from '../fiche/useFicheOuverte';
import { type ContexteEcriture, type Edition, enregistrerValeurs } from '../ecriture';
import {
  brouillonPresent,
  dateBrouillon,
  ecrireBrouillon,
  effacerBrouillon,
  lireBrouillon,
} from './brouillons';
import { useCreationRapide } from './creationRapide';
import type { Gabarit } from './gabarit';
import { champsAffiches, type ErreursChamps, validerChamps } from './validation';
import { valeursEdition, valeursOuvertureCreation, versionFiche } from './valeursFormulaire';
import { VueFormulaire } from './VueFormulaire';

interface EtatFormulaire {
  edition: Edition | null;
  brutes: ValeursFiche;
  erreurs: ErreursChamps;
  modifie: boolean;
}

const FORMULAIRE_VIDE: EtatFormulaire = { edition: null, brutes: {}, erreurs: {}, modifie: false };

export interface OptionsFormulaire {
  ctx: ContexteEcriture;
  module: DefinitionModule;
  modeFormation: boolean;
  peutEcrire: boolean;
  devise: string;
  gabarit: Gabarit;
  afficher: (texte: string, ton: TonMessage) => void;
  /** Le formulaire s'ouvre : l'écran passe à sa vue (en création, toujours depuis la liste). */
  montrer: (creation: boolean) => void;
  revenirListe: () => void;
  /** Relecture de la liste et signal des données modifiées. */
  apresEcriture: () => Promise<void>;
  recharger: () => Promise<void>;
  surDonneesModifiees: () => void;
  /** Fiches du module : la fiche éditée changée depuis dans le magasin donne un avis. */
  fiches: readonly ValeursFiche[];
  /** Fiches des tables désignées par les champs référence. */
  references: Readonly<Record<string, readonly ValeursFiche[]>>;
  surAnnuler: () => void;
  surEntrainer: () => void;
}

export interface FormulaireModule {
  edition: Edition | null;
  erreurs: ErreursChamps;
  modifie: boolean;
  valeurs: ValeursFiche;
  champs: readonly DefinitionChamp[];
  ouvrirCreation: () => void;
  ouvrirEdition: (fiche: ValeursFiche) => void;
  changerChamp: (cle: string, valeur: unknown) => void;
  enregistrer: () => Promise<void>;
  ouvrirCreationRapide: (champ: DefinitionChamp) => void;
  /** Quitter le formulaire modifié : la confirmation s'ouvre (vrai), sinon rien (faux). */
  demanderQuitter: () => boolean;
  /** Retour à la liste : formulaire vidé, confirmation fermée. */
  reinitialiser: () => void;
  /** Retour demandé par la coquille : chacun ferme sa fenêtre si elle est ouverte (vrai). */
  fermerQuitter: () => boolean;
  fermerBrouillon: () => boolean;
  fermerCreationRapide: () => boolean;
  /** La vue formulaire : avis d'une fiche changée, puis le formulaire. */
  rendu: () => JSX.Element;
  dialogues: JSX.Element;
}

export function useFormulaireModule(o: OptionsFormulaire): FormulaireModule {
  const { module, modeFormation, peutEcrire, afficher } = o;
  const [formulaire, setFormulaire] = useState<EtatFormulaire>(FORMULAIRE_VIDE);
  const [dialogueQuitter, setDialogueQuitter] = useState(false);
  // Brouillon d'une saisie interrompue, offert avant d'ouvrir une création.
  const [brouillonOffert, setBrouillonOffert] = useState<ValeursFiche | null>(null);
  const enEdition = formulaire.edition !== null;

  const valeursCalculees = useMemo(
    () => appliquerCalcules(module, formulaire.brutes),
    [module, formulaire.brutes],
  );
  const champsVisibles = useMemo(
    () => champsAffiches(module.champs, valeursCalculees),
    [module, valeursCalculees],
  );

  const ouvrirCreation = () => {
    if (!peutEcrire) {
      afficher("Rôle Lecteur : la création d'enregistrements n'est pas autorisée.", 'erreur');
      return;
    }
    const brouillon = lireBrouillon(module.id, modeFormation);
    if (brouillonPresent(module, brouillon)) setBrouillonOffert(brouillon);
    else ouvrirFormulaireCreation({});
  };

  /** Formulaire de création, sur les défauts complétés du brouillon repris (ou d'aucun). */
  const ouvrirFormulaireCreation = (brouillon: ValeursFiche) => {
    setBrouillonOffert(null);
    const brutes = valeursOuvertureCreation(module, brouillon);
    setFormulaire({ edition: null, brutes, erreurs: {}, modifie: false });
    setDialogueQuitter(false);
    creationRapide.fermer();
    o.montrer(true);
  };

  const ouvrirEdition = (fiche: ValeursFiche) => {
    if (!peutEcrire) {
      afficher("Rôle Lecteur : la modification n'est pas autorisée.", 'erreur');
      return;
    }
    setFormulaire({
      edition: { id: String(fiche.id), version: versionFiche(fiche) },
      brutes: valeursEdition(module, fiche),
      erreurs: {},
      modifie: false,
    });
    setDialogueQuitter(false);
    o.montrer(false);
  };

  const changerChamp = (cle: string, valeur: unknown) => {
    setFormulaire((f) => {
      const brutes = { ...f.brutes, [cle]: valeur };
      if (f.edition === null) ecrireBrouillon(module, modeFormation, brutes);
      return { ...f, brutes, modifie: true };
    });
  };

  const enregistrer = async () => {
    if (!peutEcrire) {
      afficher('Rôle Lecteur : enregistrement refusé (lecture seule).', 'erreur');
      return;
    }
    const erreurs = validerChamps(champsVisibles, valeursCalculees);
    if (Object.keys(erreurs).length > 0) {
      setFormulaire((f) => ({ ...f, erreurs }));
      setDialogueQuitter(false);
      return;
    }
    setFormulaire((f) => ({ ...f, erreurs: {} }));
    const valeurs: ValeursFiche = {};
    for (const champ of module.champs)
      if (champ.cle in valeursCalculees) valeurs[champ.cle] = valeursCalculees[champ.cle];
    valeurs.est_exemple = false;
    const edition = formulaire.edition ?? undefined;
    const resultat = await enregistrerValeurs(o.ctx, valeurs, edition);
    if (!resultat.ok) {
      setDialogueQuitter(false);
      // Un conflit a sa fenêtre : aucun message rouge ne reste derrière elle.
      if (resultat.conflit) o.revenirListe();
      else afficher(resultat.message || 'Enregistrement non appliqué.', 'erreur');
      return;
    }
    if (!edition) effacerBrouillon(module.id, modeFormation);
    afficher(
      resultat.message ??
        (edition ? 'Modifications enregistrées.' : 'Enregistrement créé avec succès.'),
      'succes',
    );
    o.revenirListe();
    await o.apresEcriture();
  };

  const creationRapide = useCreationRapide({
    ctx: o.ctx,
    peutEcrire,
    surCree: async (champCle, cle, message) => {
      await o.recharger();
      changerChamp(champCle, cle);
      o.surDonneesModifiees();
      afficher(message, 'succes');
    },
  });

  const fermer = (ouvert: boolean, fermeture: () => void) => {
    if (ouvert) fermeture();
    return ouvert;
  };

  return {
    edition: formulaire.edition,
    erreurs: formulaire.erreurs,
    modifie: formulaire.modifie,
    valeurs: valeursCalculees,
    champs: champsVisibles,
    ouvrirCreation,
    ouvrirEdition,
    changerChamp,
    enregistrer,
    ouvrirCreationRapide: creationRapide.ouvrir,
    demanderQuitter: () => fermer(formulaire.modifie, () => setDialogueQuitter(true)),
    reinitialiser: () => {
      setDialogueQuitter(false);
      setFormulaire(FORMULAIRE_VIDE);
    },
    fermerQuitter: () => fermer(dialogueQuitter, () => setDialogueQuitter(false)),
    fermerBrouillon: () => fermer(brouillonOffert !== null, () => setBrouillonOffert(null)),
    fermerCreationRapide: () => fermer(creationRapide.etat !== null, creationRapide.fermer),
    rendu: () => {
      const edition = formulaire.edition;
      const changee = edition && versionPlusRecente(o.fiches, edition.id, edition.version);
      return (
        <>
          {changee && (
            <AvisModification
              table={module.table}
              fiche={changee}
              surRecharger={() => ouvrirEdition(changee)}
            />
          )}
          <VueFormulaire
            module={module}
            valeurs={valeursCalculees}
            champs={champsVisibles}
            erreurs={formulaire.erreurs}
            enEdition={enEdition}
            modeFormation={modeFormation}
            devise={o.devise}
            gabarit={o.gabarit}
            peutEcrire={peutEcrire}
            references={o.references}
            surChangement={changerChamp}
            surCreationRapide={creationRapide.ouvrir}
            surEnregistrer={() => void enregistrer()}
            surAnnuler={o.surAnnuler}
            surEntrainer={o.surEntrainer}
          />
        </>
      );
    },
    dialogues: (
      <>
        {creationRapide.etat && (
          <DialogueCreationRapide
            etat={creationRapide.etat}
            devise={o.devise}
            gabarit={o.gabarit}
            surChangement={creationRapide.changer}
            surCreer={() => void creationRapide.creer()}
            surFermer={creationRapide.fermer}
          />
        )}
        {brouillonOffert && (
          <DialogueBrouillon
            objetCentral={module.objetCentral}
            date={dateBrouillon(brouillonOffert)}
            surReprendre={() => ouvrirFormulaireCreation(brouillonOffert)}
            surVide={() => {
              effacerBrouillon(module.id, modeFormation);
              ouvrirFormulaireCreation({});
            }}
            surFermer={() => setBrouillonOffert(null)}
          />
        )}
        {dialogueQuitter && (
          <DialogueQuitter
            surContinuer={() => setDialogueQuitter(false)}
            surAbandonner={() => {
              // Abandonner efface le brouillon : rien ne revient à la création suivante.
              if (!enEdition) effacerBrouillon(module.id, modeFormation);
              o.revenirListe();
            }}
            surEnregistrer={() => void enregistrer()}
          />
        )}
      </>
    ),
  };
}
