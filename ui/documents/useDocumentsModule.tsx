// Documents de l'écran de module : orientations de la liste et de la fiche, préférences de mise en
// page et mode alignement, visualiseur, fiche vierge, exports PDF et impressions. L'écran n'y
// branche que ses boutons ; il est remonté à chaque module ou mode, ce qui relit les préférences.
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { dateDuJour } from '../core/dates';
import type { DefinitionModule, ValeursFiche } from '../core/types';
import type { TonMessage } from '../composants/BarreInformation';
import { SelecteurOrientation } from './SelecteurOrientation';
import type { Structure } from '../core/structure';
import {
  exporterPdf,
  imprimer,
  nomFichierExport,
  nomFichierPartage,
  nomFichierVierge,
  partagerPdf,
  type ResultatDocument,
} from './actions';
import { useConfirmationAbsents } from './AlerteAbsents';
import { BarreAlignement } from './BarreAlignement';
import {
  appliquerChangement,
  type CelluleChoisie,
  dispositionParDefaut,
  type DispositionModule,
  LIGNE_ENTETE,
  lireDisposition,
  memoriserDisposition,
  nombreReglages,
  type ReglageCellule,
  resoudreCellule,
} from './disposition';
import {
  type ContexteDocument,
  type DonneesDocument,
  donneesFiche,
  donneesListe,
  donneesVierge,
} from './donnees';
import { lireOrientation, memoriserOrientation, type Orientation } from './orientation';
import type { Visionneuse as ComposantVisionneuse } from './Visionneuse';
import './documents.css';

export interface RequeteVisionneuse {
  cibles: readonly ValeursFiche[];
  titre: string;
  type: 'fiche' | 'liste';
  orientation: Orientation;
}

/** Ce que le tableau large reçoit pour appliquer et éditer la mise en page. */
export interface AlignementTableau {
  actif: boolean;
  disposition: DispositionModule;
  choix: CelluleChoisie | null;
  surCellule: (ligneId: string, colonne: string, double: boolean) => void;
}

export interface ParametresDocumentsModule {
  module: DefinitionModule;
  structure: Structure;
  devise: string;
  /** Liste filtrée et triée affichée. */
  liste: readonly ValeursFiche[];
  /** Message courant de l'écran et son affichage. */
  message: string;
  afficher: (texte: string, ton?: TonMessage) => void;
  /** Partage d'une seule fiche : le récapitulatif WhatsApp de l'écran. */
  partagerFiche: (fiche: ValeursFiche) => void;
}

/** Données d'une requête : fiche d'une seule fiche demandée comme fiche, liste sinon. */
export function donneesRequete(
  module: DefinitionModule,
  requete: RequeteVisionneuse,
  disposition: DispositionModule,
  ctx: ContexteDocument,
): DonneesDocument {
  if (requete.type === 'fiche' && requete.cibles.length === 1)
    return donneesFiche(module, requete.cibles[0], requete.orientation, ctx);
  return donneesListe(module, requete.cibles, requete.titre, requete.orientation, disposition, ctx);
}

export function useDocumentsModule(p: ParametresDocumentsModule) {
  const { module, liste, afficher } = p;
  const [orientationListe, setOrientationListe] = useState(() => lireOrientation('liste'));
  const [orientationFiche, setOrientationFiche] = useState(() => lireOrientation('fiche'));
  // Orientation de liste choisie pendant cette visite du module : la fiche vierge la suit.
  const listeChoisie = useRef(false);
  const [disposition, setDisposition] = useState(() => lireDisposition(module.id));
  const [alignement, setAlignement] = useState(false);
  const [choix, setChoix] = useState<CelluleChoisie | null>(null);
  const [requete, setRequete] = useState<RequeteVisionneuse | null>(null);
  // Le visualiseur vit dans son propre morceau, chargé à sa première ouverture.
  const [Visionneuse, setVisionneuse] = useState<typeof ComposantVisionneuse | null>(null);
  useEffect(() => {
    if (requete && !Visionneuse)
      void import('./Visionneuse').then(
        (m) => setVisionneuse(() => m.Visionneuse),
        () => {
          setRequete(null);
          afficher('Visualiseur indisponible.', 'erreur');
        },
      );
  }, [requete, Visionneuse, afficher]);

  const ctx = (): ContexteDocument => ({
    structure: p.structure,
    devise: p.devise,
    dateDocument: dateDuJour(),
  });
  const annoncer = (r: ResultatDocument) => afficher(r.message, r.ok ? 'succes' : 'erreur');
  // Les exports directs (sans visualiseur) demandent avant d'enregistrer des caractères absents.
  const absents = useConfirmationAbsents();
  const direct = { confirmerAbsents: absents.confirmer };

  const changerOrientation = (genre: 'liste' | 'fiche', o: Orientation) => {
    memoriserOrientation(genre, o);
    if (genre === 'liste') {
      setOrientationListe(o);
      listeChoisie.current = true;
    } else setOrientationFiche(o);
    setRequete((r) => {
      if (!r) return r;
      const genreRequete = r.type === 'fiche' && r.cibles.length === 1 ? 'fiche' : 'liste';
      return genreRequete === genre ? { ...r, orientation: o } : r;
    });
  };

  const ficheEnDonnees = (fiche: ValeursFiche) =>
    donneesFiche(module, fiche, orientationFiche, ctx());

  const consulterFiche = (fiche: ValeursFiche) =>
    setRequete({
      cibles: [fiche],
      titre: module.objetCentral,
      type: 'fiche',
      orientation: orientationFiche,
    });

  // ---- Mise en page
  const memoriser = (d: DispositionModule) => setDisposition(memoriserDisposition(module.id, d));
  const surCellule = (ligneId: string, colonne: string, double: boolean) => {
    if (!alignement && !double) return;
    setChoix({ ligneId, colonne, portee: ligneId === LIGNE_ENTETE ? 'colonne' : 'cellule' });
    if (double) setAlignement(true);
  };
  const basculerAlignement = () => {
    const actif = !alignement;
    setAlignement(actif);
    const colonne = module.colonnes[0];
    if (actif && !choix && liste.length > 0 && colonne)
      setChoix({ ligneId: String(liste[0].id ?? ''), colonne, portee: 'cellule' });
  };
  const changer = (changement: ReglageCellule) => {
    const nouvelle = appliquerChangement(disposition, choix, changement);
    if (nouvelle) memoriser(nouvelle);
  };

  const champChoisi = choix ? module.champs.find((c) => c.cle === choix.colonne) : undefined;
  const resolue = choix
    ? resoudreCellule(disposition, choix.ligneId, choix.colonne, champChoisi?.type)
    : { h: 'left' as const, v: 'middle' as const, pad: disposition.densiteGlobale };
  let cible = 'Cliquez sur une cellule du tableau';
  if (choix) {
    const libelle = champChoisi?.libelle || choix.colonne;
    cible =
      choix.ligneId === LIGNE_ENTETE
        ? `En-tête · ${libelle}`
        : `Ligne ${liste.findIndex((f) => String(f.id) === choix.ligneId) + 1} · ${libelle}`;
  }

  // ---- Visualiseur : données reconstruites à chaque affichage.
  // biome-ignore lint/correctness/useExhaustiveDependencies: le contexte est refait à chaque rendu ; seules la structure et la devise qu'il porte comptent.
  const donneesVisionneuse = useMemo(
    () => (requete ? donneesRequete(module, requete, disposition, ctx()) : null),
    [requete, disposition, p.structure, p.devise, module],
  );

  const nbReglages = nombreReglages(disposition);
  const outils: JSX.Element = (
    <>
      <SelecteurOrientation
        valeur={orientationListe}
        surChoix={(o) => changerOrientation('liste', o)}
      />
      <button
        type="button"
        class={`tx-bouton tx-bouton--petit${alignement ? ' tx-bouton--actif' : ''}`}
        aria-pressed={alignement}
        title="Ajuster l'alignement horizontal, vertical et les marges de chaque cellule du tableau"
        onClick={basculerAlignement}
      >
        {nbReglages > 0 ? `Alignement (${nbReglages})` : 'Alignement'}
      </button>
      <button
        type="button"
        class="tx-bouton tx-bouton--petit"
        disabled={liste.length === 0}
        onClick={() =>
          setRequete({
            cibles: liste,
            titre: `État — ${module.nom}`,
            type: 'liste',
            orientation: orientationListe,
          })
        }
      >
        Aperçu
      </button>
      <button
        type="button"
        class="tx-bouton tx-bouton--petit"
        onClick={async () => {
          const orientation = listeChoisie.current ? orientationListe : lireOrientation('vierge');
          annoncer(
            await exporterPdf(
              donneesVierge(module, orientation, ctx()),
              nomFichierVierge(module.id, orientation),
              { genre: 'vierge', ...direct },
            ),
          );
        }}
      >
        Fiche vierge
      </button>
    </>
  );

  const barreAlignement = alignement ? (
    <BarreAlignement
      cible={cible}
      choix={choix}
      resolue={resolue}
      surPortee={(portee) => setChoix((c) => (c ? { ...c, portee } : c))}
      surChangement={changer}
      surReinitialiser={() => memoriser(dispositionParDefaut())}
    />
  ) : null;

  const ouvert =
    requete && donneesVisionneuse && Visionneuse ? (
      <Visionneuse
        donnees={donneesVisionneuse}
        message={p.message}
        surOrientation={(o) =>
          changerOrientation(
            requete.type === 'fiche' && requete.cibles.length === 1 ? 'fiche' : 'liste',
            o,
          )
        }
        surImprimer={async () => annoncer(await imprimer(donneesVisionneuse))}
        surEnregistrer={async () =>
          annoncer(
            await exporterPdf(
              donneesVisionneuse,
              nomFichierExport(module.id, donneesVisionneuse.orientation),
            ),
          )
        }
        surExterne={async () =>
          annoncer(
            await exporterPdf(
              donneesVisionneuse,
              nomFichierExport(module.id, donneesVisionneuse.orientation),
              { ouvrirApres: true },
            ),
          )
        }
        surPartager={async () => {
          if (requete.cibles.length === 1) {
            p.partagerFiche(requete.cibles[0]);
            return null;
          }
          return partagerPdf(
            donneesVisionneuse,
            nomFichierPartage(module.id, donneesVisionneuse.orientation),
          );
        }}
        surFermer={() => setRequete(null)}
      />
    ) : null;
  // Le visualiseur et la question des exports directs se posent au même endroit de l'écran.
  const visionneuse = (
    <>
      {ouvert}
      {absents.dialogue}
    </>
  );

  const alignementTableau: AlignementTableau = {
    actif: alignement,
    disposition,
    choix,
    surCellule,
  };

  return {
    outils,
    barreAlignement,
    visionneuse,
    alignementTableau,
    /** Le visualiseur ouvert se ferme (retour de la coquille) : vrai quand il l'était. */
    fermerVisionneuse: () => {
      if (!requete) return false;
      setRequete(null);
      return true;
    },
    /** Actions documentaires de la fiche : orientation, Aperçu, Imprimer, export PDF. */
    actionsFiche: (fiche: ValeursFiche, telephone: boolean) => (
      <>
        <SelecteurOrientation
          valeur={orientationFiche}
          surChoix={(o) => changerOrientation('fiche', o)}
        />
        <button type="button" class="tx-bouton" onClick={() => consulterFiche(fiche)}>
          Aperçu
        </button>
        <button
          type="button"
          class="tx-bouton"
          onClick={async () => annoncer(await imprimer(ficheEnDonnees(fiche)))}
        >
          Imprimer
        </button>
        <button
          type="button"
          class="tx-bouton tx-bouton--primaire"
          onClick={async () => {
            // Sur téléphone, le PDF passe par le visualiseur interne.
            if (telephone) consulterFiche(fiche);
            else
              annoncer(
                await exporterPdf(
                  ficheEnDonnees(fiche),
                  nomFichierExport(module.id, orientationFiche),
                  direct,
                ),
              );
          }}
        >
          {telephone ? 'PDF interne' : 'Exporter PDF'}
        </button>
      </>
    ),
    consulterFiche,
    imprimerFiche: async (fiche: ValeursFiche) => annoncer(await imprimer(ficheEnDonnees(fiche))),
    exporterSelection: async (fiches: readonly ValeursFiche[]) =>
      annoncer(
        await exporterPdf(
          donneesListe(
            module,
            fiches,
            `${module.nom} — Sélection`,
            orientationListe,
            disposition,
            ctx(),
          ),
          nomFichierExport(module.id, orientationListe),
          direct,
        ),
      ),
  };
}
