// Session du collaborateur tenue par la racine : reprise d'un jeton au démarrage, connexion,
// cadence de 4 secondes (rejeu de la file ou rafraîchissement), écritures, conflits Wi-Fi et
// déconnexion. Le jeton ne vit que dans le magasin de session, retiré à chaque déconnexion.
import { useCallback, useEffect, useMemo, useRef } from 'preact/hooks';
import type { Compte } from '../access/compte';
import { marquerActivite } from '../access/verrou';
import { compterFichesTables } from '../store/compter-fiches';
// biome-ignore lint/style/noRestrictedImports: type seul ; le crochet reçoit l'état que la racine possède.
import type { Changement, ChampsCollaborateur, EtatApplication } from '../app/etat';
import {
  CLE_JETON_WIFI,
  ecrireSession,
  lireSession,
  supprimerSession,
} from '../core/plateforme/session';
import type { ValeursFiche } from '../core/types';
import type { EcritureDistante, ResultatEcritureDistante } from '../core/contrat';
import { fusionnerStructure } from '../core/structure';
import { API_COLLABORATEUR, erreurServeur } from './api-collaborateur';
import type { EntreeConflit } from '../sync/conflits';
import type { SuccesConnexion } from './connexion-collaborateur';
import { creerClient, PERIODE_COLLABORATEUR_MS, type DonneesRecues } from './client-collaborateur';

/** Changement des champs du collaborateur (sans effet sur un principal). */
type Modifier = (c: Changement<ChampsCollaborateur>) => void;

export interface SessionCollaborateur {
  /** Démarrage : un jeton gardé dans la session est essayé avec le snapshot. */
  reprendre: () => Promise<Partial<ChampsCollaborateur>>;
  connecter: (succes: SuccesConnexion) => void;
  deconnecter: (message: string) => void;
  ecrire: (ecriture: EcritureDistante) => Promise<ResultatEcritureDistante>;
  synchroniser: () => void;
  resoudre: (choix: 'local' | 'distant') => Promise<void>;
}

const compteRecu = (c: Record<string, unknown>) => c as unknown as Compte;

export function useCollaborateur(
  etat: EtatApplication,
  modifier: Modifier,
  revenirAccueil: () => void,
): SessionCollaborateur {
  const courant = useRef(etat);
  courant.current = etat;
  const jeton = useRef<string | null>(null);

  // Sortie locale : jeton retiré, compte et tables oubliés, écran de jonction avec la raison.
  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels de la racine sont stables et lus au moment de l'appel ; seul le client de la session renouvelle ce crochet.
  const sortir = useCallback((message: string) => {
    supprimerSession(CLE_JETON_WIFI);
    jeton.current = null;
    client.oublier();
    modifier({
      jeton: '',
      compte: null,
      tablesPrincipal: null,
      compteurs: {},
      enAttente: 0,
      conflits: [],
      messageConnexion: message,
    });
    revenirAccueil();
  }, []);

  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels de la racine sont stables et lus au moment de l'appel ; seul le client de la session renouvelle ce crochet.
  const client = useMemo(
    () =>
      creerClient({
        jeton: () => jeton.current,
        identifiant: () => courant.current.compte?.identifiant ?? '',
        surDeconnexion: (message) => sortir(message),
        surEnLigne: (enLigne) => modifier({ enLigne }),
        surDonnees: (d: DonneesRecues) =>
          modifier({
            ...(d.compte ? { compte: compteRecu(d.compte) } : {}),
            ...(d.structure ? { structure: fusionnerStructure(d.structure) } : {}),
            ...(d.tables
              ? {
                  tablesPrincipal: d.tables as Record<string, ValeursFiche[]>,
                  compteurs: compterFichesTables(d.tables),
                }
              : {}),
          }),
        surFile: (enAttente) => modifier({ enAttente }),
        // Un conflit reporté revient au geste « Synchroniser » : pas deux fois dans la fenêtre.
        surConflits: (conflits: EntreeConflit[]) =>
          modifier((e) => ({
            conflits: [
              ...e.conflits,
              ...conflits.filter(
                (c) => !e.conflits.some((x) => x.table === c.table && x.id === c.id),
              ),
            ],
          })),
        surRejets: (messages) =>
          modifier({ messageAccueil: { texte: messages.join(' '), ton: 'erreur' } }),
      }),
    [],
  );

  const actif = etat.collaborateur && etat.jeton !== '' && etat.compte !== null;
  useEffect(() => {
    if (!actif) return;
    const minuterie = setInterval(() => void client.synchroniser(), PERIODE_COLLABORATEUR_MS);
    return () => clearInterval(minuterie);
  }, [actif, client]);

  const reprendre = useCallback(async (): Promise<Partial<ChampsCollaborateur>> => {
    const garde = lireSession(CLE_JETON_WIFI);
    if (!garde) return {};
    const r = await API_COLLABORATEUR.snapshot(garde);
    const compte = r.reseau ? r.corps.compte : undefined;
    if (r.reseau && r.corps.ok === true && typeof compte === 'object' && compte !== null) {
      jeton.current = garde;
      marquerActivite();
      // Les tables arrivent par le rafraîchissement, file hors ligne posée dessus.
      setTimeout(() => void client.rafraichir(), 0);
      return {
        jeton: garde,
        compte: compteRecu(compte as Record<string, unknown>),
        structure: fusionnerStructure(r.corps.structure),
      };
    }
    supprimerSession(CLE_JETON_WIFI);
    return { messageConnexion: erreurServeur(r, '') };
  }, [client]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels de la racine sont stables et lus au moment de l'appel ; seul le client de la session renouvelle ce crochet.
  const connecter = useCallback(
    (succes: SuccesConnexion) => {
      ecrireSession(CLE_JETON_WIFI, succes.token);
      jeton.current = succes.token;
      marquerActivite();
      modifier({
        jeton: succes.token,
        compte: compteRecu(succes.compte),
        structure: fusionnerStructure(succes.structure),
        messageConnexion: '',
        enLigne: true,
      });
      revenirAccueil();
      setTimeout(() => void client.rafraichir(), 0);
    },
    [client],
  );

  const deconnecter = useCallback(
    (message: string) => {
      const ancien = jeton.current;
      sortir(message);
      if (ancien) void API_COLLABORATEUR.deconnexion(ancien).catch(() => undefined);
    },
    [sortir],
  );

  // biome-ignore lint/correctness/useExhaustiveDependencies: les rappels de la racine sont stables et lus au moment de l'appel ; seul le client de la session renouvelle ce crochet.
  const resoudre = useCallback(
    async (choix: 'local' | 'distant') => {
      const entree = courant.current.conflits[0];
      if (!entree || courant.current.resolutionEnCours) return;
      modifier({ resolutionEnCours: true });
      try {
        await client.resoudreConflit(entree, choix);
      } finally {
        modifier((e) => ({ resolutionEnCours: false, conflits: e.conflits.slice(1) }));
      }
    },
    [client],
  );

  return {
    reprendre,
    connecter,
    deconnecter,
    ecrire: client.ecrire,
    synchroniser: () => void client.synchroniser(true),
    resoudre,
  };
}
