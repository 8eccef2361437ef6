// « À faire » du tableau de bord, pour tous les rôles : semaine, bloquants, impayés avant départ,
// pièces manquantes, bande des 30 jours et demandes par statut. Chaque élément ouvre son dossier.
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { calculerCockpit, type Echeance } from '../../core/cockpit';
import type { IndexDossiers } from '../../core/dossiers';
import { envoyerMessageWhatsApp } from '../../core/hote';
import { dateFrDepuisJour } from '../../core/jours';
import { formaterCompte } from '../../core/nombres';
import { jourCourant } from '../../core/regles-dossiers';
import { BarreInformation, useBarreInformation } from '../../composants/BarreInformation';
import { type SourceDossiers, useIndexDossiers } from '../dossier/donneesDossiers';
import { ListeConstats } from '../dossier/ListeConstats';
import { messageRappel } from '../dossier/messages';
import { BandeTrenteJours, BarresStatuts } from './GraphiquesCockpit';
import { RechercheDossiers } from './RechercheDossiers';
import '../dossier/dossier.css';
import './cockpit.css';

export interface ProprietesCockpit {
  source: SourceDossiers;
  version: unknown;
  nomOrganisme: string;
  surOuvrirDossier: (code: string) => void;
}

function nommeur(index: IndexDossiers) {
  return (code: string) => {
    const destination = String(
      index.dossiers.get(code)?.demande?.destination_consulat ?? '',
    ).trim();
    return destination ? `${code} · ${destination}` : code;
  };
}

export function Cockpit(p: ProprietesCockpit): JSX.Element {
  const index = useIndexDossiers(p.source, p.version);
  const info = useBarreInformation();
  const aujourdhui = jourCourant();
  const cockpit = useMemo(() => index && calculerCockpit(index, aujourdhui), [index, aujourdhui]);
  if (!index || !cockpit)
    return (
      <section class="tx-carte tx-cockpit" aria-label="À faire">
        <h3 class="tx-accueil__section">À faire</h3>
        <p class="tx-muet">Calcul du suivi des dossiers…</p>
      </section>
    );
  const nommer = nommeur(index);
  const vide =
    cockpit.semaine.nombre === 0 &&
    cockpit.bloquants.nombre === 0 &&
    cockpit.impayes.nombre === 0 &&
    cockpit.pieces.nombre === 0;

  const rappeler = (e: Echeance) => {
    const dossier = index.dossiers.get(e.code);
    const numero = String(dossier?.demande?.telephone_demandeur ?? '').replace(/\D/g, '');
    if (!dossier || !numero) {
      info.afficher('Numéro WhatsApp du demandeur absent de la demande.', 'erreur');
      return;
    }
    void envoyerMessageWhatsApp(
      messageRappel(dossier, e.table, e.fiche, p.nomOrganisme),
      numero,
    ).then((r) => info.afficher(r.message, 'succes'));
  };

  return (
    <section class="tx-carte tx-pile tx-cockpit" aria-label="À faire">
      <h3 class="tx-accueil__section">À faire</h3>
      <RechercheDossiers index={index} surOuvrir={p.surOuvrirDossier} />
      <BarreInformation message={info.message} surFermer={info.effacer} />
      {vide && (
        <p class="tx-cockpit__vide">
          Rien à faire pour l'instant : aucun rendez-vous, départ ni échéance dans les 7 jours,
          aucun constat bloquant, aucun impayé avant départ ni pièce manquante.
        </p>
      )}
      <div class="tx-cockpit__grille">
        <Bloc titre="Cette semaine" nombre={cockpit.semaine.nombre}>
          {cockpit.semaine.nombre === 0 ? (
            <p class="tx-muet">Aucun rendez-vous, départ ni échéance dans les 7 jours.</p>
          ) : (
            <ul class="tx-cockpit__liste">
              {cockpit.semaine.premiers.map((e) => (
                <li key={`${e.table}-${String(e.fiche.id)}-${e.genre}-${e.libelle}`}>
                  <button
                    type="button"
                    class="tx-cockpit__item"
                    onClick={() => p.surOuvrirDossier(e.code)}
                  >
                    <strong>
                      {dateFrDepuisJour(e.jour)} · {e.genre}
                    </strong>
                    <span>
                      {nommer(e.code)} — {e.libelle}
                    </span>
                  </button>
                  {e.genre !== 'Validité' && (
                    <button
                      type="button"
                      class="tx-bouton tx-bouton--petit"
                      onClick={() => rappeler(e)}
                    >
                      Rappeler sur WhatsApp
                    </button>
                  )}
                </li>
              ))}
              {cockpit.semaine.nombre > cockpit.semaine.premiers.length && (
                <li class="tx-muet">
                  … et {cockpit.semaine.nombre - cockpit.semaine.premiers.length} autre(s).
                </li>
              )}
            </ul>
          )}
        </Bloc>
        <Bloc titre="Bloquants" nombre={cockpit.bloquants.nombre}>
          <ListeConstats
            constats={cockpit.bloquants.premiers}
            nombre={cockpit.bloquants.nombre}
            vide="Aucun constat bloquant."
            nommer={nommer}
            surOuvrir={p.surOuvrirDossier}
          />
        </Bloc>
        <Bloc titre="Impayés avant départ" nombre={cockpit.impayes.nombre}>
          <ListeConstats
            constats={cockpit.impayes.premiers}
            nombre={cockpit.impayes.nombre}
            vide="Aucun impayé à moins de 14 jours d'un départ."
            nommer={nommer}
            surOuvrir={p.surOuvrirDossier}
          />
        </Bloc>
        <Bloc titre="Pièces manquantes" nombre={cockpit.pieces.nombre}>
          <ListeConstats
            constats={cockpit.pieces.premiers}
            nombre={cockpit.pieces.nombre}
            vide="Aucune pièce manquante ni à corriger."
            nommer={nommer}
            surOuvrir={p.surOuvrirDossier}
          />
        </Bloc>
      </div>
      <div class="tx-cockpit__grille">
        <section class="tx-pile" aria-label="30 prochains jours">
          <h4 class="tx-cockpit__titre">30 prochains jours</h4>
          <BandeTrenteJours bande={cockpit.bande} />
        </section>
        <section class="tx-pile" aria-label="Demandes par statut">
          <h4 class="tx-cockpit__titre">
            Demandes par statut ({formaterCompte(index.nbDemandes)})
          </h4>
          <BarresStatuts statuts={cockpit.statuts} />
        </section>
      </div>
    </section>
  );
}

function Bloc(p: { titre: string; nombre: number; children: JSX.Element }): JSX.Element {
  return (
    <section class="tx-pile tx-cockpit__bloc" aria-label={p.titre}>
      <h4 class="tx-cockpit__titre">
        {p.titre} <span class="tx-badge">{formaterCompte(p.nombre)}</span>
      </h4>
      {p.children}
    </section>
  );
}
