// Import CSV à l'écran : lecture et contrôle, question sur les codes déjà présents, écriture avec
// son avancement, puis « Annuler cet import » tant que l'écran du module reste ouvert.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import type { ValeursFiche } from '../../../core/types';
import type { TonMessage } from '../../../composants/BarreInformation';
import { Dialogue } from '../../../composants/Dialogue';
import { annulerImport, type FicheCreee } from '../../../store/annulation-import';
import type { ContexteEcriture } from '../ecriture';
import type { AvancementImport } from '../OutilsModule';
import { ecrireImportCsv, lireImportCsv } from './actionsCsv';
import { type ChoixDoublons, champCode, doublonsImport, lignesSelonChoix } from './doublonsImport';

interface QuestionDoublons {
  valeurs: ValeursFiche[];
  rapport: string;
  doublons: Map<number, ValeursFiche>;
}

export interface OptionsImportCsv {
  ctx: ContexteEcriture;
  /** Fiches du module, pour reconnaître les codes déjà présents. */
  existantes: readonly ValeursFiche[];
  afficher: (texte: string, ton: TonMessage) => void;
  /** Relecture de la liste après une écriture. */
  apresEcriture: () => Promise<void>;
}

export function useImportCsv({ ctx, existantes, afficher, apresEcriture }: OptionsImportCsv) {
  const [avancement, setAvancement] = useState<AvancementImport | null>(null);
  const [question, setQuestion] = useState<QuestionDoublons | null>(null);
  const [dernier, setDernier] = useState<FicheCreee[] | null>(null);

  const ecrire = async (valeurs: readonly ValeursFiche[], rapport: string) => {
    setAvancement({ faites: 0, total: 0 });
    const bilan = await ecrireImportCsv(ctx, valeurs, rapport, (faites, total) =>
      setAvancement({ faites, total }),
    );
    setAvancement(null);
    if (bilan.ecrites > 0) await apresEcriture();
    setDernier(bilan.creees.length > 0 ? bilan.creees : null);
    afficher(bilan.message, bilan.ok ? 'succes' : 'erreur');
  };

  const importer = async (fichier: File) => {
    setAvancement({ faites: 0, total: 0 });
    const lecture = await lireImportCsv(ctx.module, fichier);
    setAvancement(null);
    if (!lecture.ok) {
      afficher(lecture.message, 'erreur');
      return;
    }
    const doublons = doublonsImport(ctx.module, lecture.valeurs, existantes);
    if (doublons.size > 0) setQuestion({ ...lecture, doublons });
    else await ecrire(lecture.valeurs, lecture.rapport);
  };

  const repondre = async (choix: ChoixDoublons) => {
    if (!question) return;
    setQuestion(null);
    const lignes = lignesSelonChoix(
      ctx.module,
      question.valeurs,
      question.doublons,
      existantes,
      choix,
    );
    await ecrire(lignes, question.rapport);
  };

  const annuler = async () => {
    if (!dernier) return;
    const resultat = await annulerImport(
      ctx.module.table,
      dernier,
      ctx.identifiant,
      ctx.modeFormation,
    );
    setDernier(null);
    if (resultat.ok) await apresEcriture();
    afficher(
      resultat.ok ? `Import annulé : ${resultat.nb} fiche(s) retirée(s).` : resultat.message,
      resultat.ok ? 'succes' : 'erreur',
    );
  };

  const libelleCode = champCode(ctx.module)?.libelle ?? 'Code';
  const rendu: JSX.Element | null = (
    <>
      {dernier && (
        <div class="tx-module__import-fait" role="status">
          <span>Dernier import : {dernier.length} fiche(s) créée(s).</span>
          <button type="button" class="tx-bouton tx-bouton--petit" onClick={() => void annuler()}>
            Annuler cet import
          </button>
        </div>
      )}
      {question && (
        <Dialogue
          titre="Codes déjà présents"
          surFermer={() => setQuestion(null)}
          actions={
            <>
              <button type="button" class="tx-bouton" onClick={() => setQuestion(null)}>
                Ne rien importer
              </button>
              <button type="button" class="tx-bouton" onClick={() => void repondre('ignorer')}>
                Ignorer ces lignes
              </button>
              <button
                type="button"
                class="tx-bouton"
                onClick={() => void repondre('mettre_a_jour')}
              >
                Mettre à jour ces fiches
              </button>
              <button
                type="button"
                class="tx-bouton tx-bouton--primaire"
                onClick={() => void repondre('nouvelles')}
              >
                Importer comme nouvelles (nouveaux codes)
              </button>
            </>
          }
        >
          <p>
            {question.doublons.size} ligne(s) sur {question.valeurs.length} portent un «{' '}
            {libelleCode} » déjà présent dans ce module (
            {[...question.doublons.values()]
              .slice(0, 5)
              .map((f) => String(f[champCode(ctx.module)?.cle ?? ''] ?? ''))
              .join(', ')}
            {question.doublons.size > 5 ? '…' : ''}). Que faire de ces lignes ?
          </p>
        </Dialogue>
      )}
    </>
  );

  return {
    avancement,
    importer,
    /** Question ouverte ou import annulable : le retour de la coquille ferme la question. */
    fermerQuestion: () => {
      if (!question) return false;
      setQuestion(null);
      return true;
    },
    rendu,
  };
}
