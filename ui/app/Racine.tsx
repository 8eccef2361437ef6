// Racine de l'application : détection du mode, démarrage, état partagé, portes d'écran
// (chargement, collaborateur, configuration, verrou, coquille) et opérations offertes aux écrans.
// Les opérations de chaque écran vivent dans son crochet, à côté de lui.
import type { JSX } from 'preact';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { estEspaceInsuffisant } from '../core/espace-disque';
import { estDansHote, lireRepereDonnees } from '../core/hote';
import { texteErreur } from '../core/resultat';
import { tenirRepereDonnees } from '../store/repere-donnees';
import { DialogueConflit } from '../sync/DialogueConflit';
import { PlanificationSauvegarde } from '../sync/PlanificationSauvegarde';
import { useConflits } from '../sync/useConflits';
import { useEquipe } from '../access/equipe/useEquipe';
import { lireComptes } from '../access/compte';
import { drapeauxPourRole } from '../access/roles';
import { useSessionPrincipal } from '../access/useSessionPrincipal';
import {
  type CauseFin,
  LIMITE_COLLABORATEUR_MS,
  LIMITE_PRINCIPAL_MS,
  marquerActivite,
  RAISONS_FIN_WIFI,
  RAISONS_VERROU,
  useSurveillanceInactivite,
} from '../access/verrou';
import { useDispositionTelephone } from '../composants/disposition-telephone';
import { Coquille } from '../workspace/coquille/Coquille';
import { useJournal } from '../workspace/journal/useJournal';
import type { IdEcran } from '../workspace/navigation/profils-ecrans';
import { useSuiviMagasin } from './useSuiviMagasin';
import { useNavigation } from '../workspace/navigation/useNavigation';
import { useExemples } from '../workspace/parametres/useExemples';
import { useParametres } from '../workspace/parametres/useParametres';
import { useApparence } from '../workspace/theme/useApparence';
import { compterFichesMagasin } from '../store/compter-fiches';
import { BandeauCollaborateur } from '../lan/BandeauCollaborateur';
import { useCollaborateur } from '../lan/useCollaborateur';
import { usePartageWifi } from '../lan/usePartageWifi';
import { demarrerPrincipal } from './demarrage';
import { EcranCourant } from './EcranCourant';
import {
  appliquerCollaborateur,
  appliquerCommun,
  appliquerPrincipal,
  type Changement,
  type ChampsCollaborateur,
  type ChampsPrincipal,
  devenirCollaborateur,
  type EtatApplication,
  type EtatCommun,
  etatInitial,
} from './etat';
import { detecterMode, environnementPage } from './mode';
import { porteDemarrage } from './portes-demarrage';

export function Racine(): JSX.Element | null {
  const [etat, setEtat] = useState<EtatApplication>(etatInitial);
  const courant = useRef(etat);
  courant.current = etat;
  // Un changement vise les champs communs ou ceux d'un rôle ; un collaborateur n'a pas les champs
  // du principal, ni l'inverse.
  const modifier = useCallback(
    (c: Changement<EtatCommun>) => setEtat((e) => appliquerCommun(e, c)),
    [],
  );
  const modifierPrincipal = useCallback(
    (c: Changement<ChampsPrincipal>) => setEtat((e) => appliquerPrincipal(e, c)),
    [],
  );
  const modifierCollaborateur = useCallback(
    (c: Changement<ChampsCollaborateur>) => setEtat((e) => appliquerCollaborateur(e, c)),
    [],
  );
  // Partage et équipe ne servent que le principal ; lus sur un collaborateur, ils voient un
  // principal sans compte ni partage actif.
  const [principalNeutre] = useState(etatInitial);
  const lirePrincipal = () => (courant.current.collaborateur ? principalNeutre : courant.current);
  const auteur = () => courant.current.compte?.identifiant ?? 'proprietaire';

  const telephone = useDispositionTelephone();
  useEffect(() => {
    document.documentElement.classList.toggle('tolvex-apk-phone', telephone);
  }, [telephone]);

  const compte = etat.compte;
  const apparence = useApparence(compte?.id, telephone);
  const drapeaux = useMemo(
    () => drapeauxPourRole(compte?.role, etat.collaborateur),
    [compte?.role, etat.collaborateur],
  );

  const recompter = useCallback(async () => {
    try {
      modifier({ compteurs: await compterFichesMagasin() });
    } catch {
      // Les compteurs gardent leur dernière valeur ; le prochain événement recompte.
    }
  }, [modifier]);

  const journal = useJournal();
  const partage = usePartageWifi(
    !etat.collaborateur,
    lirePrincipal,
    modifierPrincipal,
    () => void recompter(),
  );
  const equipe = useEquipe({ lire: lirePrincipal, modifier: modifierPrincipal, partage });
  const parametres = useParametres({
    auteur,
    modifier: modifierPrincipal,
    apresEnregistrement: () => void partage.cycle(),
    recompter: () => void recompter(),
  });
  const exemples = useExemples({
    auteur,
    recompter,
    messageAccueil: (messageAccueil) => modifier({ messageAccueil }),
    messageParametres: parametres.afficher,
  });
  const conflits = useConflits({
    lire: () => courant.current,
    modifier,
    auteur,
    surResolu: async (message, ok) => {
      equipe.afficher(message, ok ? 'succes' : 'erreur');
      if (ok) await recompter();
    },
  });

  const surArrivee = (ecran: IdEcran) => {
    if (ecran === 'accueil' && !courant.current.collaborateur) void recompter();
    if (ecran === 'parametres') parametres.relireOrientations();
    if (ecran === 'journal') void journal.charger();
    if (ecran === 'equipe')
      void lireComptes().then(
        (comptes) => modifierPrincipal({ comptes }),
        () => undefined,
      );
  };

  const nav = useNavigation({
    drapeaux,
    collaborateur: etat.collaborateur,
    surArrivee,
    fermerDialogueOuvert: conflits.fermerDialogueOuvert,
  });
  const collab = useCollaborateur(etat, modifierCollaborateur, nav.revenirAccueil);
  const session = useSessionPrincipal({
    modifier: modifierPrincipal,
    revenirAccueil: nav.revenirAccueil,
    recompter,
  });
  useSuiviMagasin(!etat.collaborateur, nav.etat.ecran, recompter, journal.charger);

  // Démarrage : mode, puis séquence du principal ; rien d'autre n'est montré avant la fin.
  // Relancé par « Réessayer » et après une restauration faite depuis un écran de démarrage.
  // biome-ignore lint/correctness/useExhaustiveDependencies: le démarrage ne se relance que sur demande (« Réessayer », restauration), jamais parce que la reprise du collaborateur change.
  const demarrer = useCallback(async () => {
    modifier({ charge: false, erreurDemarrage: null });
    modifierPrincipal({ recuperation: null });
    try {
      // Le mode tient à la page (hôte ou navigateur) : il ne change pas d'un essai à l'autre.
      const mode = await detecterMode(environnementPage(estDansHote()));
      if (mode.estSecondaire) {
        setEtat((e) => devenirCollaborateur(e, mode));
        modifierCollaborateur({ ...(await collab.reprendre()), charge: true });
        return;
      }
      marquerActivite();
      const principal = await demarrerPrincipal();
      modifierPrincipal({ ...principal, mode, charge: true });
    } catch (erreur) {
      modifier({
        erreurDemarrage: {
          detail: texteErreur(erreur),
          espaceInsuffisant: estEspaceInsuffisant(erreur),
          dossier: (await lireRepereDonnees())?.dossier ?? '',
        },
      });
    }
  }, [modifier]);
  useEffect(() => {
    void demarrer();
  }, [demarrer]);

  // Le repère de l'hôte suit le magasin : organisation, mise en service, compte des fiches.
  const comptes = etat.collaborateur ? [] : etat.comptes;
  const proprietaire = comptes.find((c) => c.role === 'proprietaire') ?? comptes[0];
  const nomOrganisme = etat.structure.nomOrganisme;
  useEffect(() => {
    if (etat.collaborateur || !compte || !proprietaire || !estDansHote()) return;
    void tenirRepereDonnees(nomOrganisme, proprietaire.cree_le, etat.compteurs);
  }, [etat.collaborateur, compte, proprietaire, nomOrganisme, etat.compteurs]);

  const sessionOuverte =
    compte !== null && (etat.collaborateur ? etat.jeton !== '' : !etat.verrouille);
  // Fin de session : le collaborateur est déconnecté de l'équipe, le principal verrouillé.
  const terminerSession = (cause: CauseFin | 'manuel') =>
    etat.collaborateur
      ? collab.deconnecter(RAISONS_FIN_WIFI[cause])
      : session.verrouiller(RAISONS_VERROU[cause]);
  useSurveillanceInactivite(
    sessionOuverte,
    etat.collaborateur ? LIMITE_COLLABORATEUR_MS : LIMITE_PRINCIPAL_MS,
    terminerSession,
  );

  const porte = porteDemarrage({
    etat,
    session,
    redemarrer: () => void demarrer(),
    surRepartir: () => modifierPrincipal({ recuperation: null }),
    surCollaborateurConnecte: collab.connecter,
  });
  if (porte || !compte) return porte;

  return (
    <Coquille
      nav={nav}
      drapeaux={drapeaux}
      collaborateur={etat.collaborateur}
      identifiant={compte.identifiant}
      telephone={telephone}
      theme={apparence.theme}
      modeFormation={etat.modeFormation}
      surTheme={apparence.basculerTheme}
      surVerrouiller={() => terminerSession('manuel')}
      surQuitterFormation={() => modifier({ modeFormation: false })}
      bandeau={
        etat.collaborateur && (
          <BandeauCollaborateur
            enLigne={etat.enLigne}
            nomComplet={compte.nom_complet}
            role={compte.role}
            enAttente={etat.enAttente}
            surSynchroniser={collab.synchroniser}
            surDeconnexion={() => collab.deconnecter(RAISONS_FIN_WIFI.manuel)}
          />
        )
      }
      dialogues={
        <>
          {!etat.collaborateur && (
            <PlanificationSauvegarde
              structure={etat.structure}
              identifiant={compte.identifiant}
              deverrouille={drapeaux.peutGererParametres}
            />
          )}
          <DialogueConflit
            conflits={etat.conflits}
            occupe={etat.resolutionEnCours}
            surResoudre={(entree, choix) =>
              void (etat.collaborateur
                ? collab.resoudre(choix)
                : conflits.resoudreLocal(entree, choix))
            }
            surReporter={conflits.reporter}
            devise={etat.structure.devise}
          />
        </>
      }
    >
      <EcranCourant
        etat={etat}
        nav={nav}
        drapeaux={drapeaux}
        telephone={telephone}
        apparence={apparence}
        parametres={parametres}
        exemples={exemples}
        journal={journal}
        equipe={equipe}
        partage={partage}
        surDemarrerFormation={(id) =>
          // Saisie en cours : la confirmation d'abord, le mode formation seulement après.
          nav.executerGarde(() => {
            modifier({ modeFormation: true });
            nav.ouvrirModule(id);
          })
        }
        surDonneesModifiees={() => {
          if (etat.collaborateur) return;
          void recompter();
          void partage.cycle();
        }}
        envoyerEcriture={collab.ecrire}
        surConflits={conflits.ajouter}
      />
    </Coquille>
  );
}
