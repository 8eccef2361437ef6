// Racine de l'application : détection du mode, démarrage, état partagé, portes d'écran
// (chargement, collaborateur, configuration, verrou, coquille) et opérations offertes aux écrans.
import type { JSX } from 'preact';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { IDENTITE } from '../core/identite';
import { estEspaceInsuffisant } from '../core/espace-disque';
import { estDansHote, lireRepereDonnees } from '../core/hote';
import { texteErreur } from '../core/resultat';
import { effacerExemples, genererExemples } from '../store/exemples';
import { tenirRepereDonnees } from '../store/repere-donnees';
import { lireJournal } from '../store/journal';
import { messageVerification, verifierJournal } from '../store/verification-journal';
import { texteAnomalie } from '../workspace/journal/vueJournal';
import type { ChoixConflit, EntreeConflit } from '../sync/conflits';
import { DialogueConflit } from '../sync/DialogueConflit';
import { resoudreConflitLocal } from '../sync/resolution';
import type { Compte } from '../access/compte';
import { creerProprietaire, structureInitiale } from '../access/creation-proprietaire';
import { EcranConfigurationProprietaire } from '../access/EcranConfigurationProprietaire';
import { EcranConnexion } from '../access/EcranConnexion';
import { hacherSecret } from '../access/hachage';
import { drapeauxPourRole } from '../access/roles';
import {
  LIMITE_COLLABORATEUR_MS,
  LIMITE_PRINCIPAL_MS,
  marquerActivite,
  RAISONS_FIN_WIFI,
  RAISONS_VERROU,
  useSurveillanceInactivite,
} from '../access/verrou';
import {
  lireMemoireOrientation,
  memoriserOrientation,
  retablirOrientationsRecommandees,
} from '../documents/orientation';
import type { TonMessage } from '../composants/BarreInformation';
import { useDispositionTelephone } from '../composants/disposition-telephone';
import { Coquille } from '../workspace/coquille/Coquille';
import { EnTeteNu } from '../workspace/coquille/EnTeteNu';
import type { IdEcran } from '../workspace/navigation/profils-ecrans';
import { useSuiviMagasin } from './useSuiviMagasin';
import { useNavigation } from '../workspace/navigation/useNavigation';
import { enregistrerStructure } from '../workspace/parametres/enregistrer-structure';
import { MESSAGE_PARAMETRES_DEFAUT } from '../workspace/parametres/EcranParametres';
import { fusionnerStructure, prefixeWhatsappStructure, type Structure } from '../core/structure';
import { useApparence } from '../workspace/theme/useApparence';
import { compterFichesMagasin } from '../store/compter-fiches';
import { lireComptes } from '../access/compte';
import {
  basculerActif,
  creerCollaborateur,
  inviterDeNouveau,
  verifierCodeInvitation,
  type SaisieCollaborateur,
} from '../access/equipe/operations-equipe';
import { BandeauCollaborateur } from '../lan/BandeauCollaborateur';
import { EcranRejoindre } from '../lan/EcranRejoindre';
import { useCollaborateur } from '../lan/useCollaborateur';
import { usePartageWifi } from '../lan/usePartageWifi';
import { demarrerPrincipal } from './demarrage';
import { DemarrageImpossible } from './DemarrageImpossible';
import { DemarrageRecuperation } from './DemarrageRecuperation';
import { EcranCourant } from './EcranCourant';
import { etatInitial, type EtatApplication } from './etat';
import { detecterMode, environnementPage } from './mode';
import { CLE_SESSION_UID, ouvrirSession, supprimerSession } from '../core/plateforme/session';

export function Racine(): JSX.Element {
  const [etat, setEtat] = useState<EtatApplication>(etatInitial);
  const courant = useRef(etat);
  courant.current = etat;
  const modifier = useCallback(
    (changement: Partial<EtatApplication> | ((e: EtatApplication) => Partial<EtatApplication>)) => {
      setEtat((e) => ({
        ...e,
        ...(typeof changement === 'function' ? changement(e) : changement),
      }));
    },
    [],
  );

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

  const chargerJournal = useCallback(async () => {
    try {
      modifier({ journal: await lireJournal() });
    } catch (erreur) {
      modifier({
        journal: [],
        verificationJournal: {
          texte: `Lecture du journal impossible : ${texteErreur(erreur)}`,
          ton: 'erreur',
        },
      });
    }
  }, [modifier]);

  const surArrivee = useCallback(
    (ecran: IdEcran) => {
      if (ecran === 'accueil' && !courant.current.collaborateur) void recompter();
      if (ecran === 'parametres') modifier({ orientations: lireMemoireOrientation() });
      if (ecran === 'journal') void chargerJournal();
      if (ecran === 'equipe')
        void lireComptes().then(
          (comptes) => modifier({ comptes }),
          () => undefined,
        );
    },
    [recompter, chargerJournal, modifier],
  );

  // Le retour vide la liste des conflits en attente avant toute autre chose.
  const fermerDialogueOuvert = useCallback(() => {
    if (courant.current.conflits.length === 0 || courant.current.resolutionEnCours) return false;
    modifier({ conflits: [] });
    return true;
  }, [modifier]);

  const nav = useNavigation({
    drapeaux,
    collaborateur: etat.collaborateur,
    surArrivee,
    fermerDialogueOuvert,
  });
  useSuiviMagasin(!etat.collaborateur, nav.etat.ecran, recompter, chargerJournal);

  const partage = usePartageWifi(
    !etat.collaborateur,
    () => courant.current,
    modifier,
    () => void recompter(),
  );
  const collab = useCollaborateur(etat, modifier, nav.revenirAccueil);

  // Démarrage : mode, puis séquence du principal ; rien d'autre n'est montré avant la fin.
  // Relancé par « Réessayer » et après une restauration faite depuis un écran de démarrage.
  // biome-ignore lint/correctness/useExhaustiveDependencies: le démarrage ne se relance que sur demande (« Réessayer », restauration), jamais parce que la reprise du collaborateur change.
  const demarrer = useCallback(async () => {
    modifier({ charge: false, erreurDemarrage: null, recuperation: null });
    try {
      const mode = await detecterMode(environnementPage(estDansHote()));
      if (mode.estSecondaire) {
        modifier({ collaborateur: true, mode });
        modifier({ ...(await collab.reprendre()), charge: true });
        return;
      }
      marquerActivite();
      const principal = await demarrerPrincipal();
      modifier({ ...principal, mode, charge: true });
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
  const proprietaire = etat.comptes.find((c) => c.role === 'proprietaire') ?? etat.comptes[0];
  const nomOrganisme = etat.structure.nomOrganisme;
  useEffect(() => {
    if (etat.collaborateur || !compte || !proprietaire || !estDansHote()) return;
    void tenirRepereDonnees(nomOrganisme, proprietaire.cree_le, etat.compteurs);
  }, [etat.collaborateur, compte, proprietaire, nomOrganisme, etat.compteurs]);

  const verrouiller = useCallback(
    (raison: string) => {
      supprimerSession(CLE_SESSION_UID);
      modifier({ verrouille: true, raisonVerrou: raison });
      nav.revenirAccueil();
    },
    [modifier, nav.revenirAccueil],
  );

  const sessionOuverte =
    compte !== null && (etat.collaborateur ? etat.jeton !== '' : !etat.verrouille);
  useSurveillanceInactivite(
    sessionOuverte,
    etat.collaborateur ? LIMITE_COLLABORATEUR_MS : LIMITE_PRINCIPAL_MS,
    (cause) =>
      etat.collaborateur
        ? collab.deconnecter(RAISONS_FIN_WIFI[cause])
        : verrouiller(RAISONS_VERROU[cause]),
  );

  const creerCompteProprietaire = useCallback(
    async (
      identifiant: string,
      pin: string,
      saisie: Parameters<typeof structureInitiale>[0],
    ): Promise<string | null> => {
      try {
        const structure = structureInitiale(saisie);
        const proprietaire = await creerProprietaire(identifiant, pin, structure, hacherSecret);
        ouvrirSession(proprietaire.id);
        marquerActivite();
        modifier({
          compte: proprietaire,
          comptes: [proprietaire],
          verrouille: false,
          raisonVerrou: '',
          structure,
          prefixeWhatsapp: prefixeWhatsappStructure(structure),
        });
        nav.revenirAccueil();
        // Sans attendre le comptage : l'écran de configuration efface son brouillon aussitôt.
        void recompter();
        return null;
      } catch (erreur) {
        return `Création du compte impossible : ${texteErreur(erreur)}`;
      }
    },
    [modifier, nav.revenirAccueil, recompter],
  );

  const connecter = useCallback(
    (ouvert: Compte) => {
      ouvrirSession(ouvert.id);
      marquerActivite();
      modifier({ compte: ouvert, verrouille: false, raisonVerrou: '' });
      nav.revenirAccueil();
      void recompter();
    },
    [modifier, nav.revenirAccueil, recompter],
  );

  const messageParametres = (texte: string, ton: TonMessage = 'succes') =>
    modifier({ messageParametres: { texte, ton } });

  const enregistrerParametres = async (
    structure: Structure,
    message = MESSAGE_PARAMETRES_DEFAUT,
  ) => {
    modifier({ structure });
    const resultat = await enregistrerStructure(
      structure,
      courant.current.compte?.identifiant ?? 'proprietaire',
    );
    if (resultat.ok) {
      modifier({ prefixeWhatsapp: prefixeWhatsappStructure(structure) });
      messageParametres(message);
    } else messageParametres(resultat.message, 'erreur');
    void partage.cycle();
  };

  // ---- Équipe (principal)
  const auteur = () => courant.current.compte?.identifiant ?? 'proprietaire';
  const baseLien = () => {
    const { actif, url_base } = courant.current.etatWifi;
    return actif && url_base ? url_base : window.location.origin;
  };
  const rechargerComptes = async () => modifier({ comptes: await lireComptes() });

  const equipe = {
    surCreer: async (saisie: SaisieCollaborateur) => {
      const e = courant.current;
      const r = await creerCollaborateur(
        saisie,
        e.comptes,
        e.invitations,
        baseLien(),
        auteur(),
        hacherSecret,
      );
      if (!r.ok) {
        messageEquipe(r.message, 'erreur');
        return false;
      }
      modifier({ invitations: r.invitations, invitationAffichee: r.invitation });
      await rechargerComptes();
      await partage.publier();
      messageEquipe(r.message);
      return true;
    },
    surInviter: async (c: Compte) => {
      const r = await inviterDeNouveau(c, courant.current.invitations, baseLien());
      if (!r.ok) return messageEquipe(r.message, 'erreur');
      modifier({ invitations: r.invitations, invitationAffichee: r.invitation });
      await partage.publier();
      messageEquipe(r.message);
    },
    surBasculerActif: async (c: Compte) => {
      const r = await basculerActif(c, auteur());
      if (!r) return;
      if (!r.ok) return messageEquipe(r.message, 'erreur');
      await rechargerComptes();
      await partage.publier();
      await partage.cycle();
      messageEquipe(r.message);
    },
    surVerifier: async (code: string) => {
      const r = await verifierCodeInvitation(code, courant.current.invitations);
      if (!r.ok) {
        messageEquipe(r.message, 'erreur');
        return false;
      }
      modifier({ invitations: r.invitations });
      messageEquipe(r.message);
      return true;
    },
  };

  const verifier = async () => {
    modifier({ verificationEnCours: true });
    const verification = messageVerification(await verifierJournal(), texteAnomalie);
    modifier({ verificationEnCours: false, verificationJournal: verification });
  };

  const exemples = async (operation: 'generer' | 'effacer', ecran: 'accueil' | 'parametres') => {
    const identifiant = courant.current.compte?.identifiant ?? 'proprietaire';
    modifier({ exemplesEnCours: true });
    const r =
      operation === 'generer'
        ? await genererExemples(identifiant)
        : await effacerExemples(identifiant);
    await recompter();
    modifier({ exemplesEnCours: false });
    if (!r.ok) {
      if (ecran === 'accueil') modifier({ messageAccueil: { texte: r.message, ton: 'erreur' } });
      else messageParametres(r.message, 'erreur');
    } else if (ecran === 'accueil') {
      // Un succès efface l'erreur d'une tentative précédente, qui resterait à côté des nouveaux totaux.
      modifier({ messageAccueil: null });
    } else {
      messageParametres(
        operation === 'generer'
          ? `${r.nb} exemples créés.`
          : `${r.nb} exemples supprimés (vos fiches réelles sont préservées).`,
      );
    }
  };

  const ajouterConflits = (entrees: EntreeConflit[]) =>
    modifier((e) => ({ conflits: [...e.conflits, ...entrees] }));

  const messageEquipe = (texte: string, ton: TonMessage = 'succes') =>
    modifier({ messageEquipe: { texte, ton } });

  // Arbitrage d'un conflit de paquet (ou Wi-Fi sans session) : en cas d'échec l'entrée reste.
  const resoudreConflit = async (entree: EntreeConflit, choix: ChoixConflit) => {
    modifier({ resolutionEnCours: true });
    const r = await resoudreConflitLocal(
      entree,
      choix,
      courant.current.compte?.identifiant ?? 'proprietaire',
    );
    modifier((e) => ({
      resolutionEnCours: false,
      conflits: r.ok ? e.conflits.filter((c) => c !== entree) : e.conflits,
    }));
    messageEquipe(r.message, r.ok ? 'succes' : 'erreur');
    if (r.ok) await recompter();
  };

  const sauvegardeRestauree = (structure: Record<string, unknown> | undefined) => {
    if (structure) {
      const restauree = fusionnerStructure(structure);
      modifier({ structure: restauree, prefixeWhatsapp: prefixeWhatsappStructure(restauree) });
    }
    void recompter();
  };

  // Portes d'écran, dans l'ordre : la première qui tient décide.
  if (etat.erreurDemarrage) {
    return (
      <>
        <EnTeteNu />
        <DemarrageImpossible
          echec={etat.erreurDemarrage}
          surReessayer={() => void demarrer()}
          surRestauree={() => void demarrer()}
        />
      </>
    );
  }
  if (!etat.charge) return <div class="tx-chargement">Chargement de {IDENTITE.nom}...</div>;
  if (etat.collaborateur && !compte) {
    return (
      <>
        <EnTeteNu />
        <EcranRejoindre
          structureNom={etat.mode.structure_nom ?? ''}
          invite={etat.mode.inviteParam}
          message={etat.messageConnexion}
          surConnecte={collab.connecter}
        />
      </>
    );
  }
  if (!compte && etat.recuperation) {
    return (
      <>
        <EnTeteNu />
        <DemarrageRecuperation
          lecture={etat.recuperation}
          surRestauree={() => void demarrer()}
          surRepartir={() => modifier({ recuperation: null })}
        />
      </>
    );
  }
  if (!compte) {
    return (
      <>
        <EnTeteNu />
        <EcranConfigurationProprietaire surCreer={creerCompteProprietaire} />
      </>
    );
  }
  if (etat.verrouille && !etat.collaborateur) {
    return (
      <>
        <EnTeteNu />
        <EcranConnexion
          comptes={etat.comptes}
          raison={etat.raisonVerrou}
          compteCourant={compte}
          surConnecte={connecter}
        />
      </>
    );
  }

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
      surVerrouiller={() =>
        etat.collaborateur
          ? collab.deconnecter(RAISONS_FIN_WIFI.manuel)
          : verrouiller(RAISONS_VERROU.manuel)
      }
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
        <DialogueConflit
          conflits={etat.conflits}
          occupe={etat.resolutionEnCours}
          surResoudre={(entree, choix) =>
            void (etat.collaborateur ? collab.resoudre(choix) : resoudreConflit(entree, choix))
          }
          surReporter={() => modifier({ conflits: [] })}
          devise={etat.structure.devise}
        />
      }
    >
      <EcranCourant
        etat={etat}
        nav={nav}
        drapeaux={drapeaux}
        telephone={telephone}
        apparence={apparence}
        surChargerExemples={() => void exemples('generer', 'accueil')}
        surEnregistrerParametres={(structure, message) =>
          void enregistrerParametres(structure, message)
        }
        surMessageParametres={messageParametres}
        surFermerMessageParametres={() => modifier({ messageParametres: null })}
        surOrientation={(genre, orientation) =>
          modifier({ orientations: memoriserOrientation(genre, orientation) })
        }
        surRetablirOrientations={() =>
          modifier({ orientations: retablirOrientationsRecommandees() })
        }
        surGenererExemples={() => void exemples('generer', 'parametres')}
        surEffacerExemples={() => void exemples('effacer', 'parametres')}
        surVerifierJournal={() => void verifier()}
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
        partage={partage}
        equipe={equipe}
        surSauvegardeRestauree={sauvegardeRestauree}
        surMessageEquipe={messageEquipe}
        surFermerMessageEquipe={() => modifier({ messageEquipe: null })}
        surConflits={ajouterConflits}
      />
    </Coquille>
  );
}
