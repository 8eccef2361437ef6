// Écran « Dossier » : une demande et tout ce qui s'y rattache (fiches des modules 2 à 5, argent,
// chronologie, contrôles), en lecture, pour tous les rôles. Chaque fiche s'ouvre en fiche détaillée.
import type { JSX } from 'preact';
import { useMemo, useState } from 'preact/hooks';
import { premiereColonne } from '../../core/catalogue';
import {
  bilanDossier,
  chronologieDossier,
  MODULE_DEMANDES,
  MODULES_LIES,
} from '../../core/dossiers';
import { envoyerMessageWhatsApp } from '../../core/hote';
import { dateFrDepuisJour } from '../../core/jours';
import { formaterMontant } from '../../core/nombres';
import { jourCourant, verifierDossier } from '../../core/regles-dossiers';
import type { Structure } from '../../core/structure';
import type { DefinitionModule, ValeursFiche } from '../../core/types';
import { BarreInformation, useBarreInformation } from '../../composants/BarreInformation';
import { Dialogue } from '../../composants/Dialogue';
import { Icone } from '../../composants/Icone';
import { detailFiche } from '../../documents/dossier';
import { BadgeStatut } from '../module/BadgeStatut';
import { resumeWhatsApp } from '../module/fiche/resumeWhatsApp';
import { VueFiche } from '../module/fiche/VueFiche';
import { useRetourModule } from '../module/retourModule';
import { texteValeur } from '../../core/texteValeur';
import { type SourceDossiers, useIndexDossiers } from './donneesDossiers';
import { ListeConstats } from './ListeConstats';
import { messageRappel, resumeDossierWhatsApp } from './messages';
import { useDossierPdf } from './useDossierPdf';
import './dossier.css';

export interface ProprietesEcranDossier {
  code: string;
  source: SourceDossiers;
  /** Change après chaque écriture : l'index est relu. */
  version: unknown;
  structure: Structure;
  devise: string;
  surOuvrirModule: (moduleId: string) => void;
}

interface FicheOuverte {
  module: DefinitionModule;
  fiche: ValeursFiche;
}

const DATES: Readonly<Record<string, string>> = {
  pieces_antirefus: 'date_validite',
  rdv_biometrie: 'date_rdv',
  depart_logistique: 'date_prestation',
  budget_visa: 'date_mvt',
};

/** Les rendez-vous et les départs se rappellent au demandeur. */
const RAPPELABLES = new Set(['rdv_biometrie', 'depart_logistique', MODULE_DEMANDES.table]);

export function EcranDossier(p: ProprietesEcranDossier): JSX.Element {
  const index = useIndexDossiers(p.source, p.version);
  const info = useBarreInformation();
  const [ouverte, setOuverte] = useState<FicheOuverte | null>(null);
  const dossier = index?.dossiers.get(p.code.trim());
  const aujourdhui = jourCourant();
  const calcul = useMemo(() => {
    if (!dossier || !index) return null;
    return {
      dossier,
      bilan: bilanDossier(dossier),
      chronologie: chronologieDossier(dossier),
      constats: verifierDossier(dossier, aujourdhui, index),
      aujourdhui,
    };
  }, [dossier, index, aujourdhui]);

  const telephone = String(dossier?.demande?.telephone_demandeur ?? '').replace(/\D/g, '');
  const rappeler = (table: string, fiche: ValeursFiche) => {
    if (!dossier) return;
    if (!telephone) {
      info.afficher('Numéro WhatsApp du demandeur absent de la demande.', 'erreur');
      return;
    }
    void envoyerMessageWhatsApp(
      messageRappel(dossier, table, fiche, p.structure.nomOrganisme),
      telephone,
    ).then((r) => info.afficher(r.message, 'succes'));
  };
  const partager = () => {
    if (!calcul) return;
    void envoyerMessageWhatsApp(
      resumeDossierWhatsApp(
        calcul.dossier,
        calcul.constats,
        calcul.bilan,
        aujourdhui,
        p.devise,
        p.structure.nomOrganisme,
      ),
      telephone || undefined,
    ).then((r) => info.afficher(r.message, 'succes'));
  };
  const pdf = useDossierPdf({
    contenu: calcul,
    structure: p.structure,
    devise: p.devise,
    message: info.message?.texte ?? '',
    afficher: info.afficher,
    partager,
  });

  useRetourModule(() => {
    if (pdf.fermer()) return true;
    if (ouverte) {
      setOuverte(null);
      return true;
    }
    return false;
  });

  if (!index) return <p class="tx-muet">Chargement du dossier…</p>;
  if (!calcul)
    return (
      <section class="tx-pile tx-dossier" aria-label={`Dossier ${p.code}`}>
        <h2 class="tx-dossier__titre">Dossier {p.code}</h2>
        <p class="tx-carte">Aucune fiche ne porte le code dossier « {p.code} ».</p>
      </section>
    );
  const { bilan, chronologie, constats } = calcul;
  const demande = calcul.dossier.demande;
  return (
    <section class="tx-pile tx-dossier" aria-label={`Dossier ${p.code}`}>
      <header class="tx-carte tx-dossier__tete">
        <div class="tx-dossier__tete-ligne">
          <h2 class="tx-dossier__titre">Dossier {calcul.dossier.code}</h2>
          {demande && <BadgeStatut statut={demande.statut} />}
        </div>
        {demande ? (
          <dl class="tx-dossier__champs">
            {MODULE_DEMANDES.champs.map((champ) => (
              <div key={champ.cle} class="tx-dossier__champ">
                <dt>{champ.libelle}</dt>
                <dd>{texteValeur(champ, demande[champ.cle], p.devise) || '—'}</dd>
              </div>
            ))}
          </dl>
        ) : (
          <p class="tx-muet">
            Aucune demande ne porte ce code : les fiches ci-dessous y renvoient.
          </p>
        )}
        <div class="tx-rangee">
          <button type="button" class="tx-bouton tx-bouton--primaire" onClick={pdf.ouvrir}>
            <Icone nom="pdf" taille={18} /> Dossier complet PDF
          </button>
          <button type="button" class="tx-bouton tx-module__whatsapp" onClick={partager}>
            <Icone nom="whatsapp" taille={18} /> Résumé WhatsApp
          </button>
          {demande && (
            <button
              type="button"
              class="tx-bouton"
              onClick={() => setOuverte({ module: MODULE_DEMANDES, fiche: demande })}
            >
              Fiche de la demande
            </button>
          )}
        </div>
      </header>
      <BarreInformation message={info.message} surFermer={info.effacer} />
      <section class="tx-carte tx-pile">
        <h3 class="tx-dossier__section">Contrôles anti-refus ({constats.length})</h3>
        <ListeConstats constats={constats} vide="Aucune anomalie détectée sur ce dossier." />
      </section>
      <section class="tx-carte tx-pile" aria-label="Argent du dossier">
        <h3 class="tx-dossier__section">Argent</h3>
        <dl class="tx-dossier__argent">
          <div>
            <dt>Attendu (modules 1 à 4)</dt>
            <dd>{formaterMontant(bilan.attendu, p.devise)}</dd>
          </div>
          <div>
            <dt>Déjà versé</dt>
            <dd>{formaterMontant(bilan.verse, p.devise)}</dd>
          </div>
          <div>
            <dt>Reste à payer</dt>
            <dd class={bilan.reste > 0 ? 'tx-dossier__alerte' : undefined}>
              {formaterMontant(bilan.reste, p.devise)}
            </dd>
          </div>
          <div>
            <dt>Entrées du budget</dt>
            <dd>{formaterMontant(bilan.entrees, p.devise)}</dd>
          </div>
          <div>
            <dt>Sorties du budget</dt>
            <dd>{formaterMontant(bilan.sorties, p.devise)}</dd>
          </div>
          <div>
            <dt>Solde du budget</dt>
            <dd class={bilan.solde < 0 ? 'tx-dossier__alerte' : undefined}>
              {formaterMontant(bilan.solde, p.devise)}
            </dd>
          </div>
        </dl>
      </section>
      <section class="tx-carte tx-pile" aria-label="Chronologie">
        <h3 class="tx-dossier__section">Chronologie</h3>
        <ol class="tx-dossier__chrono">
          {avecAujourdhui(chronologie, aujourdhui).map((e) =>
            e === null ? (
              <li key="aujourdhui" class="tx-dossier__chrono-aujourdhui">
                <span>{dateFrDepuisJour(aujourdhui)}</span> Aujourd'hui
              </li>
            ) : (
              <li key={`${e.table}-${String(e.fiche.id)}-${e.libelle}`}>
                <span>{e.date}</span> {e.libelle}
              </li>
            ),
          )}
        </ol>
      </section>
      {MODULES_LIES.map((module, i) => (
        <SectionModule
          key={module.id}
          module={module}
          fiches={calcul.dossier.lies[i]!}
          devise={p.devise}
          surOuvrir={(fiche) => setOuverte({ module, fiche })}
          surRappeler={RAPPELABLES.has(module.table) ? rappeler : undefined}
        />
      ))}
      {ouverte && (
        <Dialogue
          titre={`${ouverte.module.nomCourt ?? ouverte.module.nom} — ${String(ouverte.fiche[premiereColonne(ouverte.module)] ?? '')}`}
          large
          surFermer={() => setOuverte(null)}
          actions={
            <>
              {RAPPELABLES.has(ouverte.module.table) && (
                <button
                  type="button"
                  class="tx-bouton"
                  onClick={() => rappeler(ouverte.module.table, ouverte.fiche)}
                >
                  Rappeler sur WhatsApp
                </button>
              )}
              <button
                type="button"
                class="tx-bouton"
                onClick={() => p.surOuvrirModule(ouverte.module.id)}
              >
                Aller au module
              </button>
              <button type="button" class="tx-bouton" onClick={() => setOuverte(null)}>
                Fermer
              </button>
            </>
          }
        >
          <VueFiche
            module={ouverte.module}
            fiche={ouverte.fiche}
            devise={p.devise}
            peutEcrire={false}
            peutSupprimer={false}
            surSupprimer={() => {}}
            surModifier={() => {}}
            surWhatsApp={() =>
              void envoyerMessageWhatsApp(
                resumeWhatsApp(ouverte.module, ouverte.fiche, p.structure.nomOrganisme, p.devise),
              ).then((r) => info.afficher(r.message, 'succes'))
            }
          />
        </Dialogue>
      )}
      {pdf.visionneuse}
    </section>
  );
}

/** Chronologie avec la marque d'aujourd'hui (null) placée à son rang. */
function avecAujourdhui<T extends { jour: number }>(
  liste: readonly T[],
  aujourdhui: number,
): (T | null)[] {
  const i = liste.findIndex((e) => e.jour > aujourdhui);
  const rang = i < 0 ? liste.length : i;
  return [...liste.slice(0, rang), null, ...liste.slice(rang)];
}

function SectionModule(props: {
  module: DefinitionModule;
  fiches: readonly ValeursFiche[];
  devise: string;
  surOuvrir: (fiche: ValeursFiche) => void;
  surRappeler?: (table: string, fiche: ValeursFiche) => void;
}): JSX.Element {
  const { module, fiches } = props;
  const premiere = premiereColonne(module);
  return (
    <section class="tx-carte tx-pile" aria-label={module.nom}>
      <h3 class="tx-dossier__section">
        {module.nomCourt ?? module.nom} ({fiches.length})
      </h3>
      {fiches.length === 0 ? (
        <p class="tx-muet">Aucune fiche rattachée.</p>
      ) : (
        <ul class="tx-dossier__fiches">
          {fiches.map((f) => (
            <li key={String(f.id)}>
              <button type="button" class="tx-dossier__fiche" onClick={() => props.surOuvrir(f)}>
                <strong>{String(f[premiere] ?? '')}</strong>
                <span class="tx-dossier__date">{String(f[DATES[module.table] ?? ''] ?? '')}</span>
                <span class="tx-dossier__detail">{detailFiche(module, f, props.devise)}</span>
              </button>
              {props.surRappeler && (
                <button
                  type="button"
                  class="tx-bouton tx-bouton--petit"
                  onClick={() => props.surRappeler!(module.table, f)}
                >
                  Rappeler sur WhatsApp
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
