// Écran d'un module métier : liste, formulaire et fiche, tout entier tiré de l'entrée du module
// dans le catalogue. Un changement de module ou de mode de formation repart d'un écran neuf.
// Données, formulaire, suppression, CSV et documents ont chacun leur crochet ; l'écran tient la
// sous-vue, la fiche ouverte, la feuille d'actions d'une ligne et le tiroir du téléphone.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { drapeauxPourRole } from '../../access/roles';
import type { ValeursFiche } from '../../core/types';
import { BarreInformation, useBarreInformation } from '../../composants/BarreInformation';
import { useDispositionTelephone } from '../../composants/disposition-telephone';
import { cleAffichage } from './cleAffichage';
import type { ProprietesEcranModule, SousVueModule } from '../../core/contrat';
import { useCorbeille } from './dialogues/useCorbeille';
import { libelleSelection } from './dialogues/DialogueSuppression';
import { useSuppression } from './dialogues/useSuppression';
import { useCsvModule } from './csv/useCsvModule';
import type { ContexteEcriture } from './ecriture';
import { EnTeteModule } from './EnTeteModule';
import { useEtatListe } from './liste/etatListe';
import { useSelection } from './liste/selection';
import { useFeuilleActions } from './liste/useFeuilleActions';
import { ligneCompte } from './liste/indicateursListe';
import { useGabarit } from './formulaire/gabarit';
import { useFormulaireModule } from './formulaire/useFormulaireModule';
import { useDocumentsEcran } from './fiche/useDocumentsEcran';
import { useRetourModule } from './retourModule';
import { useSignalementsCoquille } from './signalementsCoquille';
import { useDonneesModule } from './useDonneesModule';
import { useFicheOuverte } from './fiche/useFicheOuverte';
import { VueListe } from './liste/VueListe';
import './module.css';

const VIDE: ValeursFiche[] = [];

function titreVue(vue: SousVueModule, enEdition: boolean, props: ProprietesEcranModule): string {
  if (vue === 'liste') return props.module.nom;
  if (vue === 'fiche') return `Fiche — ${props.module.objetCentral}`;
  return `${enEdition ? 'Modifier' : 'Nouveau'} — ${props.module.objetCentral}`;
}

export function EcranModule(props: ProprietesEcranModule): JSX.Element {
  return <EcranModuleActif key={`${props.module.id}|${props.modeFormation}`} {...props} />;
}

function EcranModuleActif(props: ProprietesEcranModule): JSX.Element {
  const { module, devise, modeFormation, tablesPrincipal } = props;
  // En formation, les données d'entraînement sont à l'apprenant : un lecteur s'y exerce aussi.
  const drapeaux = drapeauxPourRole(props.role);
  const peutEcrire = drapeaux.peutEcrire || modeFormation;
  const peutSupprimer = drapeaux.peutSupprimer || modeFormation;
  const telephone = useDispositionTelephone();
  const gabarit = useGabarit();
  const info = useBarreInformation();
  const collaborateurActif = tablesPrincipal !== undefined && !modeFormation;

  const [vue, setVue] = useState<SousVueModule>('liste');
  const [tiroir, setTiroir] = useState(false);

  const ctx: ContexteEcriture = {
    module,
    identifiant: props.identifiant,
    modeFormation,
    envoyerEcriture: props.envoyerEcriture,
    surConflit: props.surConflit,
  };

  // ---- Données : la fiche ouverte suit sa version reçue du principal.
  const { donnees, recharger } = useDonneesModule({
    module,
    modeFormation,
    collaborateurActif,
    tablesPrincipal,
    surRecues: (recues) => fiche.suivre(recues),
  });
  const apresEcriture = async () => {
    await recharger();
    props.surDonneesModifiees();
  };

  // ---- Liste
  const fiches = donnees?.fiches ?? VIDE;
  const etatListe = useEtatListe(module, fiches, devise);
  const { liste } = etatListe;
  const selection = useSelection(liste);

  // ---- Dossier : la demande l'ouvre par son code, les autres modules par leur code dossier.
  const surOuvrirDossier = props.surOuvrirDossier;
  const ouvrirDossier =
    surOuvrirDossier &&
    ((fiche: ValeursFiche) => surOuvrirDossier(String(fiche.code_dossier ?? '').trim()));

  const docs = useDocumentsEcran({ module, structure: props.structure, devise, liste, info });

  // ---- Navigation entre sous-vues
  const quitterListe = (suivante: SousVueModule) => {
    etatListe.quitter();
    feuille.ouvrir(null);
    setTiroir(false);
    setVue(suivante);
    window.scrollTo({ top: 0, left: 0, behavior: 'instant' });
  };

  const revenirListe = () => {
    setVue('liste');
    fiche.ouvrir(null);
    formulaire.reinitialiser();
    requestAnimationFrame(() =>
      window.scrollTo({ top: etatListe.scrollRetour.current, left: 0, behavior: 'instant' }),
    );
  };

  const ouvrirFiche = (ouverte: ValeursFiche) => {
    fiche.ouvrir(ouverte);
    quitterListe('fiche');
  };

  /** Quitter le formulaire ou la fiche : un formulaire modifié demande confirmation. */
  const quitterSousVue = () => {
    if (vue === 'formulaire' && formulaire.demanderQuitter()) return;
    revenirListe();
  };

  const formulaire = useFormulaireModule({
    ctx,
    module,
    modeFormation,
    peutEcrire,
    devise,
    gabarit,
    afficher: info.afficher,
    montrer: (creation) => {
      if (creation || vue === 'liste') quitterListe('formulaire');
      else {
        setVue('formulaire');
        window.scrollTo({ top: 0, left: 0, behavior: 'instant' });
      }
    },
    revenirListe: () => revenirListe(),
    apresEcriture,
    recharger,
    surDonneesModifiees: props.surDonneesModifiees,
    fiches,
    references: donnees?.references ?? {},
    surAnnuler: () => quitterSousVue(),
    surEntrainer: () => props.surDemarrerFormation(module.id),
  });
  const enEdition = formulaire.edition !== null;

  useSignalementsCoquille({
    vue,
    titre: titreVue(vue, enEdition, props),
    modifie: vue === 'formulaire' && formulaire.modifie,
    sousVueCoquille: props.sousVue,
    surSousVue: props.surSousVue,
    surFormulaireModifie: props.surFormulaireModifie,
    revenirListe,
  });

  const fiche = useFicheOuverte({
    ctx,
    module,
    fiches,
    devise,
    peutEcrire,
    peutSupprimer,
    historique: !collaborateurActif && !modeFormation,
    afficher: info.afficher,
    apresEcriture,
    surModifier: formulaire.ouvrirEdition,
    surSupprimer: (f) => demanderSuppression([String(f.id)], cleAffichage(f)),
    surWhatsApp: docs.partagerWhatsApp,
    surOuvrirDossier: ouvrirDossier,
    actionsDocuments: (f) => docs.actionsFiche(f, telephone),
  });
  // ---- Suppression
  const suppression = useSuppression({
    ctx,
    module,
    fiches,
    tablesPrincipal,
    modeFormation,
    collaborateurActif,
    peutSupprimer,
    afficher: info.afficher,
    surSupprimes: (ids) => {
      selection.retirer(ids);
      if (fiche.fiche && ids.has(String(fiche.fiche.id))) revenirListe();
    },
    apresEcriture,
  });
  const demanderSuppression = (ids: string[], libelle: string) => {
    feuille.ouvrir(null);
    suppression.demander(ids, libelle);
  };

  const feuille = useFeuilleActions({
    peutEcrire,
    peutSupprimer,
    surOuvrir: ouvrirFiche,
    surOuvrirDossier: module.table === 'demandes_visa' ? ouvrirDossier : undefined,
    surModifier: formulaire.ouvrirEdition,
    surConsulter: docs.consulterFiche,
    surImprimer: docs.imprimerFiche,
    surSupprimer: (f) => demanderSuppression([String(f.id)], cleAffichage(f)),
  });

  const corbeille = useCorbeille({
    module,
    identifiant: props.identifiant,
    modeFormation,
    offerte: peutSupprimer && !collaborateurActif,
    peutVider: props.role === 'proprietaire',
    afficher: info.afficher,
    apresEcriture,
  });

  const csv = useCsvModule({
    ctx,
    module,
    fiches,
    liste,
    peutEcrire,
    afficher: info.afficher,
    apresEcriture,
    fermerTiroir: () => setTiroir(false),
  });

  // ---- Retour demandé par la coquille : le premier élément ouvert se ferme.
  useRetourModule(() => {
    if (formulaire.fermerQuitter() || formulaire.fermerBrouillon()) return true;
    if (tiroir) setTiroir(false);
    else if (feuille.ouverte) feuille.ouvrir(null);
    else if (suppression.fermer() || csv.fermerQuestion() || corbeille.fermer()) return true;
    else if (formulaire.fermerCreationRapide() || docs.fermerVisionneuse()) return true;
    else if (vue !== 'liste') quitterSousVue();
    else return false;
    return true;
  });

  return (
    <section class="tx-module" aria-label={module.nom}>
      <EnTeteModule
        nom={module.nom}
        objetCentral={module.objetCentral}
        vue={vue}
        enEdition={enEdition}
        ligneCompte={ligneCompte(liste, peutEcrire)}
        tiroirOuvert={tiroir}
        surTiroir={() => setTiroir((t) => !t)}
        surRetourListe={() => quitterSousVue()}
        outils={
          <>
            {csv.outils}
            {corbeille.bouton}
            {/* Utiliser un outil referme le tiroir du téléphone. */}
            <div class="tx-outils-documents" onClick={() => setTiroir(false)}>
              {docs.outils}
            </div>
          </>
        }
      />
      <BarreInformation message={info.message} surFermer={info.effacer} />
      {csv.rendu}
      {vue === 'liste' && docs.barreAlignement}
      {vue === 'liste' && (
        <VueListe
          module={module}
          toutes={fiches}
          liste={liste}
          chargementInitial={donnees === null}
          cartes={etatListe.cartes}
          recherche={etatListe.recherche}
          filtreStatut={etatListe.filtreStatut}
          tri={etatListe.tri}
          selection={selection.ensemble}
          nbSelectionnes={selection.selection.length}
          devise={devise}
          telephone={telephone}
          peutEcrire={peutEcrire}
          peutSupprimer={peutSupprimer}
          surRecherche={etatListe.setRecherche}
          surFiltre={etatListe.setFiltreStatut}
          surEffacerFiltres={etatListe.effacerFiltres}
          surTri={etatListe.basculerTri}
          surSelection={selection.basculer}
          surToutSelectionner={selection.toutBasculer}
          surSupprimerSelection={() =>
            demanderSuppression(selection.selection, libelleSelection(selection.selection, fiches))
          }
          surExporterSelection={() =>
            void docs.exporterSelection(liste.filter((f) => selection.ensemble.has(String(f.id))))
          }
          alignement={docs.alignementTableau}
          surCreer={formulaire.ouvrirCreation}
          surOuvrir={ouvrirFiche}
          surModifier={formulaire.ouvrirEdition}
          surDossier={module.table === 'demandes_visa' ? ouvrirDossier : undefined}
          surActions={feuille.ouvrir}
        />
      )}
      {vue === 'formulaire' && formulaire.rendu()}
      {vue === 'fiche' && fiche.rendu()}
      {feuille.rendu}
      {docs.visionneuse}
      {corbeille.dialogue}
      {suppression.dialogue}
      {formulaire.dialogues}
    </section>
  );
}
