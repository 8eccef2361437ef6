// Écran « Formation hors ligne » : une carte par module avec ses fiches d'entraînement et sa note,
// l'évaluation notée sur 20, et le diplôme quand les cinq modules sont réussis.
import type { JSX } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { dateDuJour } from '../../core/dates';
import { IDENTITE } from '../../core/identite';
import { MODULES } from '../../core/catalogue';
import type { DefinitionModule } from '../../core/types';
import {
  BarreInformation,
  type TonMessage,
  useBarreInformation,
} from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';
import { compterFichesFormation, ecrireProgression, lireProgressions } from './chargementFormation';
import { Evaluation } from './Evaluation';
import {
  corriger,
  messageEvaluation,
  progressionApresEvaluation,
  SEUIL_REUSSITE,
  type ProgressionLue,
} from './progression';
import { questionsEvaluation } from './questions';
import './formation.css';

export interface ProprietesEcranFormation {
  /** Nom complet du compte connecté : il identifie la progression. */
  apprenant: string;
  /** Active le mode formation et ouvre le module. */
  surEntrainer: (moduleId: string) => void;
  /** Boîte du certificat d'un module réussi ; sans elle, le bouton n'est pas dessiné. */
  surCertificat?: (
    module: DefinitionModule,
    progression: ProgressionLue,
    afficher: (texte: string, ton?: TonMessage) => void,
  ) => void;
  /** Boîte du diplôme quand les cinq modules sont réussis ; sans elle, le bouton n'est pas dessiné. */
  surDiplome?: (afficher: (texte: string, ton?: TonMessage) => void) => void;
}

function badge(note: number | undefined): { texte: string; classe: string } {
  if (note === undefined) return { texte: 'À commencer', classe: 'tx-badge tx-badge--orange' };
  if (note >= SEUIL_REUSSITE) return { texte: 'Réussi', classe: 'tx-badge tx-badge--vert' };
  return { texte: 'À reprendre', classe: 'tx-badge tx-badge--orange' };
}

export function EcranFormation({
  apprenant,
  surEntrainer,
  surCertificat,
  surDiplome,
}: ProprietesEcranFormation): JSX.Element {
  const [progressions, setProgressions] = useState<Map<string, ProgressionLue>>(new Map());
  const [comptes, setComptes] = useState<Map<string, number>>(new Map());
  const [evaluation, setEvaluation] = useState<{
    module: DefinitionModule;
    reponses: Record<string, number>;
    /** Corrigée : les réponses restent affichées avec la bonne réponse de chaque question. */
    corrigee?: boolean;
  } | null>(null);
  const info = useBarreInformation();

  useEffect(() => {
    let actif = true;
    void Promise.all([lireProgressions(apprenant), compterFichesFormation()]).then(([p, c]) => {
      if (!actif) return;
      setProgressions(p);
      setComptes(c);
    });
    return () => {
      actif = false;
    };
  }, [apprenant]);

  // Ce qui vient de s'ouvrir (l'évaluation) ou de s'afficher (le message) est amené à l'écran :
  // au téléphone la carte touchée peut être loin sous l'endroit où ils apparaissent.
  const racine = useRef<HTMLElement>(null);
  const moduleEvalue = evaluation?.module.id;
  useEffect(() => {
    if (moduleEvalue) racine.current?.querySelector('.tx-formation__quiz')?.scrollIntoView();
  }, [moduleEvalue]);
  useEffect(() => {
    if (info.message) racine.current?.querySelector('.tx-barre-info')?.scrollIntoView();
  }, [info.message]);

  const modulePose = evaluation?.module;
  const questions = useMemo(
    () => (modulePose ? questionsEvaluation(modulePose) : []),
    [modulePose],
  );
  const reussis = MODULES.filter(
    (m) => (progressions.get(m.id)?.note ?? 0) >= SEUIL_REUSSITE,
  ).length;

  const corrigerEvaluation = async () => {
    if (!evaluation) return;
    if (questions.some((q) => evaluation.reponses[q.id] === undefined)) {
      info.afficher(
        "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
        'alerte',
      );
      return;
    }
    const correction = corriger(questions, evaluation.reponses);
    const module = evaluation.module;
    const progression = progressionApresEvaluation(
      apprenant,
      module.id,
      progressions.get(module.id),
      correction.score,
      dateDuJour(),
      Date.now(),
    );
    try {
      await ecrireProgression(progression);
    } catch {
      info.afficher("Impossible d'enregistrer la note de cette évaluation.", 'erreur');
      return;
    }
    setProgressions((p) => new Map(p).set(module.id, progression));
    setEvaluation((e) => (e ? { ...e, corrigee: true } : e));
    info.afficher(
      messageEvaluation(module.nom, correction),
      correction.score >= SEUIL_REUSSITE ? 'succes' : 'alerte',
    );
  };

  return (
    <section class="tx-formation" ref={racine}>
      <header class="tx-formation__entete">
        <h1 class="tx-formation__titre">Formation officielle — {IDENTITE.nom}</h1>
        <p class="tx-formation__sous-titre">
          Apprenant : {apprenant} · Progression : {reussis} module(s) réussi(s) sur {MODULES.length}{' '}
          (seuil de réussite : 14/20).
        </p>
      </header>
      <BarreInformation message={info.message} surFermer={info.effacer} />
      {evaluation && (
        <Evaluation
          module={evaluation.module}
          questions={questions}
          reponses={evaluation.reponses}
          corrigee={evaluation.corrigee === true}
          surReponse={(q, option) =>
            setEvaluation((e) => (e ? { ...e, reponses: { ...e.reponses, [q]: option } } : e))
          }
          surAnnuler={() => setEvaluation(null)}
          surCorriger={() => void corrigerEvaluation()}
        />
      )}
      <div class="tx-formation__cartes">
        {MODULES.map((module) => {
          const progression = progressions.get(module.id);
          const note = progression?.note;
          const etat = badge(note);
          return (
            <article key={module.id} class="tx-carte tx-formation__carte" aria-label={module.nom}>
              <div class="tx-formation__carte-tete">
                <span class="tx-formation__icone">
                  <Icone nom={module.icone} taille={22} />
                </span>
                <h2 class="tx-formation__nom">{module.nom}</h2>
                <span class={etat.classe}>{etat.texte}</span>
              </div>
              <p class="tx-formation__ligne">
                Exercice guidé sur « {module.objetCentral} » · Fiches d'entraînement créées :{' '}
                {comptes.get(module.id) ?? 0} · Note :{' '}
                {note === undefined ? 'À évaluer' : `${note}/20`}
              </p>
              <div class="tx-formation__boutons">
                <button
                  type="button"
                  class="tx-bouton tx-bouton--primaire"
                  onClick={() => surEntrainer(module.id)}
                >
                  S'entraîner en mode formation
                </button>
                <button
                  type="button"
                  class="tx-bouton"
                  onClick={() => {
                    info.effacer();
                    setEvaluation({ module, reponses: {} });
                  }}
                >
                  Passer l'évaluation (/20)
                </button>
                {surCertificat && progression && note !== undefined && note >= SEUIL_REUSSITE && (
                  <button
                    type="button"
                    class="tx-bouton tx-bouton--or"
                    onClick={() => surCertificat(module, progression, info.afficher)}
                  >
                    Certificat officiel
                  </button>
                )}
              </div>
            </article>
          );
        })}
      </div>
      {reussis === MODULES.length && (
        <article class="tx-carte tx-formation__diplome">
          <h2 class="tx-carte__titre">
            <Icone nom="certificat" taille={22} /> Diplôme officiel TOLVEX de fin de formation
            acquis
          </h2>
          <p class="tx-carte__texte">Tous les 5 modules ont atteint le seuil de 14/20.</p>
          {surDiplome && (
            <button
              type="button"
              class="tx-bouton tx-bouton--or"
              onClick={() => surDiplome(info.afficher)}
            >
              Ouvrir le diplôme officiel TOLVEX
            </button>
          )}
        </article>
      )}
    </section>
  );
}
