// Sauvegardes planifiées en cours de session : phrase demandée une fois après le déverrouillage,
// sauvegarde quotidienne ou hebdomadaire lancée à l'échéance, sauvegarde « à la fermeture » faite
// quand l'hôte annonce la fermeture de la fenêtre. Tout échec est montré.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Dialogue } from '../composants/Dialogue';
import {
  ecrireSauvegardeDossier,
  estDansHote,
  fermerFenetre,
  retenirFermeture,
  tournerSauvegardes,
} from '../core/hote';
import type { Structure } from '../core/structure';
import { Avancement } from './DialogueSauvegarde';
import { DialoguePhrasePlanifiee } from './DialoguePhrasePlanifiee';
import {
  ecouterPlanification,
  phraseADemander,
  phrasePlanifiee,
  retenirPhrasePlanifiee,
} from './phrase-planifiee';
import {
  executerSauvegardePlanifiee,
  lireReglagePlanification,
  PlanificateurSauvegarde,
  type AccesPlanification,
} from './planification';

const ACCES_HOTE: AccesPlanification = {
  maintenant: () => new Date(),
  ecrire: ecrireSauvegardeDossier,
  tourner: tournerSauvegardes,
};
// Un seul planificateur pour la session : il survit au verrouillage et au changement d'écran.
const planificateur = new PlanificateurSauvegarde(ACCES_HOTE);
const INTERVALLE_MS = 60_000;

export interface ProprietesPlanificationSauvegarde {
  structure: Structure;
  identifiant: string;
  /** La phrase n'est demandée qu'une fois la session ouverte, et au seul compte qui règle les
   *  sauvegardes (celui des paramètres). */
  deverrouille: boolean;
}

type Fermeture = { etat: 'en-cours' } | { etat: 'echec'; message: string };

export function PlanificationSauvegarde(p: ProprietesPlanificationSauvegarde): JSX.Element | null {
  const [, setVersion] = useState(0);
  useEffect(() => ecouterPlanification(() => setVersion((v) => v + 1)), []);
  const [alerte, setAlerte] = useState('');
  const [fermeture, setFermeture] = useState<Fermeture | null>(null);
  const travail = useRef({ structure: p.structure, auteur: p.identifiant || 'proprietaire' });
  travail.current = { structure: p.structure, auteur: p.identifiant || 'proprietaire' };

  const hote = estDansHote();
  const reglage = lireReglagePlanification();
  const phrase = phrasePlanifiee();
  const aLaFermeture = hote && reglage.active && reglage.frequence === 'fermeture' && !!phrase;

  useEffect(() => {
    void retenirFermeture(aLaFermeture).catch(() => undefined);
  }, [aLaFermeture]);

  useEffect(() => {
    if (!hote || !phrase) return;
    const tic = () => {
      const actuelle = phrasePlanifiee();
      if (!actuelle) return;
      void planificateur
        .tic({ reglage: lireReglagePlanification(), phrase: actuelle, ...travail.current })
        .then((r) => {
          if (r && !r.ok) setAlerte(r.message);
        });
    };
    tic();
    const minuteur = setInterval(tic, INTERVALLE_MS);
    return () => clearInterval(minuteur);
  }, [hote, phrase]);

  useEffect(() => {
    const surFermeture = async () => {
      const actuelle = phrasePlanifiee();
      const r = lireReglagePlanification();
      if (!actuelle || !r.active || r.frequence !== 'fermeture') {
        await fermerFenetre();
        return;
      }
      setFermeture({ etat: 'en-cours' });
      const resultat = await executerSauvegardePlanifiee(
        { reglage: r, phrase: actuelle, ...travail.current },
        ACCES_HOTE,
      );
      if (resultat.ok) await fermerFenetre();
      else setFermeture({ etat: 'echec', message: resultat.message });
    };
    const ecoute = () => void surFermeture();
    window.addEventListener('tolvex-fermeture', ecoute);
    return () => window.removeEventListener('tolvex-fermeture', ecoute);
  }, []);

  if (fermeture?.etat === 'en-cours')
    return (
      <Dialogue titre="Sauvegarde avant fermeture">
        <Avancement texte="Sauvegarde chiffrée en cours, la fenêtre se fermera ensuite…" />
      </Dialogue>
    );
  if (fermeture?.etat === 'echec')
    return (
      <Dialogue
        titre="Sauvegarde avant fermeture impossible"
        actions={
          <>
            <button
              type="button"
              class="tx-bouton"
              onClick={() => {
                setFermeture(null);
                // La prochaine demande de fermeture tentera de nouveau la sauvegarde.
                void retenirFermeture(true).catch(() => undefined);
              }}
            >
              Rester
            </button>
            <button
              type="button"
              class="tx-bouton tx-bouton--danger"
              onClick={() => void fermerFenetre()}
            >
              Fermer quand même
            </button>
          </>
        }
      >
        <p class="tx-sync__erreur" role="alert">
          {fermeture.message}
        </p>
      </Dialogue>
    );
  if (alerte)
    return (
      <Dialogue
        titre="Sauvegarde planifiée impossible"
        surFermer={() => setAlerte('')}
        actions={
          <button type="button" class="tx-bouton" onClick={() => setAlerte('')}>
            Fermer
          </button>
        }
      >
        <p class="tx-sync__erreur" role="alert">
          {alerte}
        </p>
      </Dialogue>
    );
  if (p.deverrouille && hote && reglage.active && !phrase && phraseADemander())
    return (
      <DialoguePhrasePlanifiee
        dossier={reglage.dossier}
        libelleAnnuler="Plus tard"
        surValider={retenirPhrasePlanifiee}
        surAnnuler={() => retenirPhrasePlanifiee(null)}
      />
    );
  return null;
}
