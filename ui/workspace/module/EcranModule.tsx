// Écran d'un module métier : liste, formulaire et fiche, tout entier tiré de l'entrée du module
// dans le catalogue. Un changement de module ou de mode de formation repart d'un écran neuf.
import type { JSX } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { drapeauxPourRole } from '../../access/roles';
import { appliquerCalcules } from '../../core/catalogue';
import { envoyerMessageWhatsApp } from '../../core/hote';
import { formaterCompte } from '../../core/nombres';
import type { ValeursFiche } from '../../core/types';
import { BarreInformation, useBarreInformation } from '../../composants/BarreInformation';
import { useDispositionTelephone } from '../../composants/disposition-telephone';
import { exporterCsv, exporterModeleCsv } from './csv/actionsCsv';
import { useImportCsv } from './csv/useImportCsv';
import {
  brouillonPresent,
  dateBrouillon,
  effacerBrouillon,
  ecrireBrouillon,
  lireBrouillon,
} from './formulaire/brouillons';
import {
  donneesLocales,
  donneesLocalesConnues,
  donneesRecues,
  memesDonnees,
  type DonneesModule,
} from './chargement';
import { cleAffichage } from './cleAffichage';
import type { ProprietesEcranModule, SousVueModule } from '../../core/contrat';
import { useCreationRapide } from './formulaire/creationRapide';
import { DialogueBrouillon } from './dialogues/DialogueBrouillon';
import { DialogueCreationRapide } from './dialogues/DialogueCreationRapide';
import { DialogueQuitter } from './dialogues/DialogueQuitter';
import {
  DialogueSuppression,
  type DemandeSuppression,
  libelleSelection,
} from './dialogues/DialogueSuppression';
import { compterFichesLiees, lecteurTables } from './dialogues/fichesLiees';
import { useCorbeille } from './dialogues/useCorbeille';
import { enregistrerValeurs, supprimerIds, type ContexteEcriture, type Edition } from './ecriture';
import { EnTeteModule } from './EnTeteModule';
import { useEtatListe } from './liste/etatListe';
import { useSelection } from './liste/selection';
import { FeuilleActionsLigne } from './liste/FeuilleActionsLigne';
import { ligneCompte } from './liste/indicateursListe';
import { OutilsModule } from './OutilsModule';
import { useGabarit } from './formulaire/gabarit';
import { resumeWhatsApp } from './fiche/resumeWhatsApp';
import { ecouterRevision } from '../../store/changements';
import { useRetourModule } from './retourModule';
import { champsAffiches, validerChamps, type ErreursChamps } from './formulaire/validation';
import {
  valeursEdition,
  valeursOuvertureCreation,
  versionFiche,
} from './formulaire/valeursFormulaire';
import { AvisModification } from './fiche/AvisModification';
import { HistoriqueFiche } from './fiche/HistoriqueFiche';
import { VueFiche } from './fiche/VueFiche';
import { VueFormulaire } from './formulaire/VueFormulaire';
import { VueListe } from './liste/VueListe';
import { useDocumentsModule } from '../../documents/useDocumentsModule';
import './module.css';

interface EtatFormulaire {
  edition: Edition | null;
  brutes: ValeursFiche;
  erreurs: ErreursChamps;
  modifie: boolean;
}

const VIDE: ValeursFiche[] = [];
const FORMULAIRE_VIDE: EtatFormulaire = { edition: null, brutes: {}, erreurs: {}, modifie: false };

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
  // Table inchangée depuis la dernière visite : les lignes sont là dès la première image.
  const [donnees, setDonnees] = useState<DonneesModule | null>(() =>
    collaborateurActif ? null : (donneesLocalesConnues(module, modeFormation) ?? null),
  );
  const [formulaire, setFormulaire] = useState<EtatFormulaire>(FORMULAIRE_VIDE);
  const [dialogueQuitter, setDialogueQuitter] = useState(false);
  // Brouillon d'une saisie interrompue, offert avant d'ouvrir une création.
  const [brouillonOffert, setBrouillonOffert] = useState<ValeursFiche | null>(null);
  const [ficheOuverte, setFicheOuverte] = useState<ValeursFiche | null>(null);
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);
  const [feuille, setFeuille] = useState<ValeursFiche | null>(null);
  const [tiroir, setTiroir] = useState(false);

  const ctx: ContexteEcriture = {
    module,
    identifiant: props.identifiant,
    modeFormation,
    envoyerEcriture: props.envoyerEcriture,
    surConflit: props.surConflit,
  };

  // ---- Chargement
  const recharger = useCallback(async () => {
    if (collaborateurActif) return;
    const lues = await donneesLocales(module, modeFormation).catch(() => ({
      fiches: [],
      references: {},
    }));
    // Mêmes tableaux (rien n'a changé) : pas de nouveau rendu.
    setDonnees((actuelles) => (actuelles && memesDonnees(actuelles, lues) ? actuelles : lues));
  }, [collaborateurActif, module, modeFormation]);

  // Avant la première image : la lecture de la table part sans attendre qu'elle soit peinte.
  useLayoutEffect(() => {
    if (!collaborateurActif) void recharger();
  }, [recharger, collaborateurActif]);

  // Principal : les écritures de l'équipe appliquées au magasin apparaissent sans navigation ;
  // liste, sélection et formulaire restent en place.
  useEffect(() => {
    if (collaborateurActif) return;
    return ecouterRevision(() => void recharger());
  }, [recharger, collaborateurActif]);

  useEffect(() => {
    if (!collaborateurActif || !tablesPrincipal) return;
    const recues = donneesRecues(module, tablesPrincipal);
    setDonnees(recues);
    setFicheOuverte((ouverte) =>
      ouverte ? (recues.fiches.find((f) => f.id === ouverte.id) ?? ouverte) : ouverte,
    );
  }, [collaborateurActif, tablesPrincipal, module]);

  // ---- Liste
  const fiches = donnees?.fiches ?? VIDE;
  // Fiche ouverte ou éditée changée depuis dans le magasin : la version stockée, pour l'avis.
  const plusRecente = (id: string | undefined, version: number) => {
    const stockee = id === undefined ? undefined : fiches.find((f) => String(f.id) === id);
    return stockee && versionFiche(stockee) > version ? stockee : undefined;
  };
  const ficheChangee =
    vue === 'fiche' && ficheOuverte
      ? plusRecente(String(ficheOuverte.id), versionFiche(ficheOuverte))
      : undefined;
  const editionChangee =
    vue === 'formulaire' && formulaire.edition
      ? plusRecente(formulaire.edition.id, formulaire.edition.version)
      : undefined;
  const etatListe = useEtatListe(module, fiches, devise);
  const { liste } = etatListe;
  const selection = useSelection(liste);

  // ---- Dossier : la demande l'ouvre par son code, les autres modules par leur code dossier.
  const surOuvrirDossier = props.surOuvrirDossier;
  const ouvrirDossier =
    surOuvrirDossier &&
    ((fiche: ValeursFiche) => surOuvrirDossier(String(fiche.code_dossier ?? '').trim()));

  // ---- Documents (aperçu, PDF, impression, mise en page)
  const partagerWhatsApp = (fiche: ValeursFiche) => {
    void envoyerMessageWhatsApp(
      resumeWhatsApp(module, fiche, props.structure.nomOrganisme, devise),
    ).then(() => info.afficher('WhatsApp ouvert avec le récapitulatif de la fiche.', 'succes'));
  };
  const docs = useDocumentsModule({
    module,
    structure: props.structure,
    devise,
    liste,
    message: info.message?.texte ?? '',
    afficher: info.afficher,
    partagerFiche: partagerWhatsApp,
  });

  // ---- Signalements à la coquille
  const enEdition = formulaire.edition !== null;
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    props.surSousVue(vue, titreVue(vue, enEdition, props));
  }, [vue, enEdition]);
  const modifieSignale = vue === 'formulaire' && formulaire.modifie;
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    props.surFormulaireModifie(modifieSignale);
  }, [modifieSignale]);

  // La coquille ramène le module à sa liste : seul le passage à `liste` compte, pas la valeur.
  const sousVueCoquille = useRef(props.sousVue);
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels du parent sont lus au moment de l'effet ; l'effet ne suit que l'état de la vue.
  useEffect(() => {
    const precedente = sousVueCoquille.current;
    sousVueCoquille.current = props.sousVue;
    if (
      props.sousVue === 'liste' &&
      precedente !== undefined &&
      precedente !== 'liste' &&
      vue !== 'liste'
    )
      revenirListe();
  }, [props.sousVue]);

  // ---- Navigation entre sous-vues
  const quitterListe = (suivante: SousVueModule) => {
    etatListe.quitter();
    setFeuille(null);
    setTiroir(false);
    setVue(suivante);
    window.scrollTo({ top: 0, left: 0, behavior: 'instant' });
  };

  const revenirListe = () => {
    setVue('liste');
    setFicheOuverte(null);
    setDialogueQuitter(false);
    setFormulaire(FORMULAIRE_VIDE);
    requestAnimationFrame(() =>
      window.scrollTo({ top: etatListe.scrollRetour.current, left: 0, behavior: 'instant' }),
    );
  };

  const ouvrirCreation = () => {
    if (!peutEcrire) {
      info.afficher("Rôle Lecteur : la création d'enregistrements n'est pas autorisée.", 'erreur');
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
    quitterListe('formulaire');
  };

  const ouvrirEdition = (fiche: ValeursFiche) => {
    if (!peutEcrire) {
      info.afficher("Rôle Lecteur : la modification n'est pas autorisée.", 'erreur');
      return;
    }
    setFormulaire({
      edition: { id: String(fiche.id), version: versionFiche(fiche) },
      brutes: valeursEdition(module, fiche),
      erreurs: {},
      modifie: false,
    });
    setDialogueQuitter(false);
    if (vue === 'liste') quitterListe('formulaire');
    else {
      setVue('formulaire');
      window.scrollTo({ top: 0, left: 0, behavior: 'instant' });
    }
  };

  const ouvrirFiche = (fiche: ValeursFiche) => {
    setFicheOuverte(fiche);
    quitterListe('fiche');
  };

  /** Quitter le formulaire ou la fiche : un formulaire modifié demande confirmation. */
  const quitterSousVue = (force = false) => {
    if (vue === 'formulaire' && formulaire.modifie && !force) {
      setDialogueQuitter(true);
      return;
    }
    revenirListe();
  };

  // ---- Formulaire
  const valeursCalculees = useMemo(
    () => appliquerCalcules(module, formulaire.brutes),
    [module, formulaire.brutes],
  );
  const champsVisibles = useMemo(
    () => champsAffiches(module.champs, valeursCalculees),
    [module, valeursCalculees],
  );

  const changerChamp = (cle: string, valeur: unknown) => {
    setFormulaire((f) => {
      const brutes = { ...f.brutes, [cle]: valeur };
      if (f.edition === null) ecrireBrouillon(module, modeFormation, brutes);
      return { ...f, brutes, modifie: true };
    });
  };

  const enregistrerFormulaire = async () => {
    if (!peutEcrire) {
      info.afficher('Rôle Lecteur : enregistrement refusé (lecture seule).', 'erreur');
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
    const resultat = await enregistrerValeurs(ctx, valeurs, edition);
    if (!resultat.ok) {
      setDialogueQuitter(false);
      // Un conflit a sa fenêtre : aucun message rouge ne reste derrière elle.
      if (resultat.conflit) revenirListe();
      else info.afficher(resultat.message || 'Enregistrement non appliqué.', 'erreur');
      return;
    }
    if (!edition) effacerBrouillon(module.id, modeFormation);
    info.afficher(
      resultat.message ??
        (edition ? 'Modifications enregistrées.' : 'Enregistrement créé avec succès.'),
      'succes',
    );
    revenirListe();
    await recharger();
    props.surDonneesModifiees();
  };

  // ---- Historique : une version passée réenregistrée par-dessus la fiche ouverte.
  const retablirVersion = async (champs: ValeursFiche) => {
    if (!ficheOuverte) return;
    const valeurs: ValeursFiche = {};
    for (const champ of module.champs) valeurs[champ.cle] = champs[champ.cle];
    const r = await enregistrerValeurs(ctx, valeurs, {
      id: String(ficheOuverte.id),
      version: versionFiche(ficheOuverte),
    });
    if (!r.ok) {
      info.afficher(r.message, 'erreur');
      return;
    }
    info.afficher('Version rétablie : elle est enregistrée comme nouvelle version.', 'succes');
    setFicheOuverte(r.fiche);
    await recharger();
    props.surDonneesModifiees();
  };

  // ---- Création rapide
  const creationRapide = useCreationRapide({
    ctx,
    peutEcrire,
    surCree: async (champCle, cle, message) => {
      await recharger();
      changerChamp(champCle, cle);
      props.surDonneesModifiees();
      info.afficher(message, 'succes');
    },
  });

  // ---- Suppression
  const demanderSuppression = (ids: string[], libelle: string) => {
    setFeuille(null);
    if (!peutSupprimer) {
      info.afficher("Votre rôle ne permet pas la suppression d'enregistrements.", 'erreur');
      return;
    }
    setSuppression({ ids, libelle });
    const visees = new Set(ids);
    void compterFichesLiees(
      module,
      fiches.filter((f) => visees.has(String(f.id))),
      lecteurTables(tablesPrincipal, modeFormation),
    )
      .then((liees) => setSuppression((d) => (d?.ids === ids ? { ...d, liees } : d)))
      .catch(() => {});
  };

  const confirmerSuppression = async () => {
    const demande = suppression;
    if (!demande || !peutSupprimer) return;
    const resultat = await supprimerIds(ctx, demande.ids);
    setSuppression(null);
    if (!resultat.ok) {
      info.afficher(resultat.message, 'erreur');
      return;
    }
    const supprimes = new Set(demande.ids);
    selection.retirer(supprimes);
    if (ficheOuverte && supprimes.has(String(ficheOuverte.id))) revenirListe();
    await recharger();
    props.surDonneesModifiees();
    info.afficher(
      `${formaterCompte(demande.ids.length)} élément(s) supprimé(s), gardé(s) 30 jours dans la corbeille.`,
      'succes',
    );
  };

  const corbeille = useCorbeille({
    module,
    identifiant: props.identifiant,
    modeFormation,
    offerte: peutSupprimer && !collaborateurActif,
    peutVider: props.role === 'proprietaire',
    afficher: info.afficher,
    apresEcriture: async () => {
      await recharger();
      props.surDonneesModifiees();
    },
  });

  // ---- CSV
  const exporter = async () => {
    setTiroir(false);
    const resultat = await exporterCsv(module, liste);
    info.afficher(resultat.message, resultat.ok ? 'succes' : 'erreur');
  };

  const importCsv = useImportCsv({
    ctx,
    existantes: fiches,
    afficher: info.afficher,
    apresEcriture: async () => {
      await recharger();
      props.surDonneesModifiees();
    },
  });
  const importer = (fichier: File) => {
    setTiroir(false);
    if (!peutEcrire) info.afficher('Rôle Lecteur : import CSV refusé.', 'erreur');
    else void importCsv.importer(fichier);
  };

  // ---- Retour demandé par la coquille : le premier élément ouvert se ferme.
  useRetourModule(() => {
    if (dialogueQuitter) setDialogueQuitter(false);
    else if (brouillonOffert) setBrouillonOffert(null);
    else if (tiroir) setTiroir(false);
    else if (feuille) setFeuille(null);
    else if (suppression) setSuppression(null);
    else if (importCsv.fermerQuestion() || corbeille.fermer()) return true;
    else if (creationRapide.etat) creationRapide.fermer();
    else if (docs.fermerVisionneuse()) return true;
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
            <OutilsModule
              peutEcrire={peutEcrire}
              listeVide={liste.length === 0}
              importCsv={importCsv.avancement}
              surImporter={importer}
              surExporter={() => void exporter()}
              surModele={() =>
                void exporterModeleCsv(module).then((r) =>
                  info.afficher(r.message, r.ok ? 'succes' : 'erreur'),
                )
              }
            />
            {corbeille.bouton}
            {/* Utiliser un outil referme le tiroir du téléphone. */}
            <div class="tx-outils-documents" onClick={() => setTiroir(false)}>
              {docs.outils}
            </div>
          </>
        }
      />
      <BarreInformation message={info.message} surFermer={info.effacer} />
      {importCsv.rendu}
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
          surCreer={ouvrirCreation}
          surOuvrir={ouvrirFiche}
          surModifier={ouvrirEdition}
          surDossier={module.table === 'demandes_visa' ? ouvrirDossier : undefined}
          surActions={setFeuille}
        />
      )}
      {editionChangee && (
        <AvisModification
          table={module.table}
          fiche={editionChangee}
          surRecharger={() => ouvrirEdition(editionChangee)}
        />
      )}
      {ficheChangee && (
        <AvisModification
          table={module.table}
          fiche={ficheChangee}
          surRecharger={() => setFicheOuverte(ficheChangee)}
        />
      )}
      {vue === 'formulaire' && (
        <VueFormulaire
          module={module}
          valeurs={valeursCalculees}
          champs={champsVisibles}
          erreurs={formulaire.erreurs}
          enEdition={enEdition}
          modeFormation={modeFormation}
          devise={devise}
          gabarit={gabarit}
          peutEcrire={peutEcrire}
          references={donnees?.references ?? {}}
          surChangement={changerChamp}
          surCreationRapide={creationRapide.ouvrir}
          surEnregistrer={() => void enregistrerFormulaire()}
          surAnnuler={() => quitterSousVue()}
          surEntrainer={() => props.surDemarrerFormation(module.id)}
        />
      )}
      {vue === 'fiche' && ficheOuverte && (
        <VueFiche
          module={module}
          fiche={ficheOuverte}
          devise={devise}
          peutEcrire={peutEcrire}
          peutSupprimer={peutSupprimer}
          surSupprimer={() =>
            demanderSuppression([String(ficheOuverte.id)], cleAffichage(ficheOuverte))
          }
          surModifier={() => ouvrirEdition(ficheOuverte)}
          surWhatsApp={() => partagerWhatsApp(ficheOuverte)}
          surOuvrirDossier={ouvrirDossier && (() => ouvrirDossier(ficheOuverte))}
          actionsDocuments={docs.actionsFiche(ficheOuverte, telephone)}
        />
      )}
      {vue === 'fiche' && ficheOuverte && !collaborateurActif && !modeFormation && (
        <HistoriqueFiche
          module={module}
          fiche={ficheOuverte}
          devise={devise}
          peutEcrire={peutEcrire}
          surRetablir={(champs) => void retablirVersion(champs)}
        />
      )}
      {feuille && (
        <FeuilleActionsLigne
          titre={cleAffichage(feuille)}
          peutEcrire={peutEcrire}
          peutSupprimer={peutSupprimer}
          surOuvrir={() => ouvrirFiche(feuille)}
          surOuvrirDossier={
            module.table === 'demandes_visa' && ouvrirDossier
              ? () => {
                  setFeuille(null);
                  ouvrirDossier(feuille);
                }
              : undefined
          }
          surModifier={() => ouvrirEdition(feuille)}
          surConsulter={() => {
            setFeuille(null);
            docs.consulterFiche(feuille);
          }}
          surImprimer={() => {
            setFeuille(null);
            docs.imprimerFiche(feuille);
          }}
          surSupprimer={() => demanderSuppression([String(feuille.id)], cleAffichage(feuille))}
          surFermer={() => setFeuille(null)}
        />
      )}
      {docs.visionneuse}
      {corbeille.dialogue}
      {suppression && (
        <DialogueSuppression
          demande={suppression}
          surAnnuler={() => setSuppression(null)}
          surConfirmer={() => void confirmerSuppression()}
        />
      )}
      {creationRapide.etat && (
        <DialogueCreationRapide
          etat={creationRapide.etat}
          devise={devise}
          gabarit={gabarit}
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
            quitterSousVue(true);
          }}
          surEnregistrer={() => void enregistrerFormulaire()}
        />
      )}
    </section>
  );
}
