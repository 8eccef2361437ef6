// Tableau de bord : organisation et session, exemples à charger sur une base vide, indicateurs
// et accès rapide aux cinq modules.
import { formaterCompte } from '../../core/nombres';
import type { JSX } from 'preact';
import { MODULES, nomCourtModule } from '../../core/catalogue';
import { paysParCode } from '../../core/pays';
import { libelleRole } from '../../access/roles';
import { totalFiches, type CompteursModules } from '../../store/compter-fiches';
import { BarreInformation, type MessageInformation } from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';
import type { Structure } from '../../core/structure';
import { RappelSauvegarde } from '../../sync/RappelSauvegarde';
import type { SourceDossiers } from '../dossier/donneesDossiers';
import { Cockpit } from './Cockpit';

export interface ProprietesTableauDeBord {
  structure: Structure;
  nomComplet: string;
  role: string;
  compteurs: CompteursModules;
  telephone: boolean;
  collaborateur: boolean;
  /** Collaborateur : le principal répond. */
  enLigne: boolean;
  peutEcrire: boolean;
  chargementExemples: boolean;
  message: MessageInformation | null;
  surChargerExemples: () => void;
  surGuide: () => void;
  surModule: (moduleId: string) => void;
  /** Cockpit « À faire » : tables suivies, version (relecture après écriture), écran du dossier. */
  dossiers: SourceDossiers;
  version: unknown;
  surOuvrirDossier: (code: string) => void;
}

export function TableauDeBord(p: ProprietesTableauDeBord): JSX.Element {
  const pays = paysParCode(p.structure.paysCode);
  const total = totalFiches(p.compteurs);
  const role = libelleRole(p.role);
  const exemplesPossibles = !p.collaborateur && p.peutEcrire && total === 0;
  return (
    <div class="tx-pile tx-accueil">
      <div class="tx-accueil__tete">
        <h2 class="tx-accueil__titre">Tableau de bord — {p.structure.nomOrganisme}</h2>
        {p.telephone ? (
          <div class="tx-rangee">
            <span class="tx-puce">
              {pays.nom} · {p.structure.devise}
            </span>
            <span class="tx-puce">
              {p.nomComplet} ({role})
            </span>
          </div>
        ) : (
          <p class="tx-accueil__session">
            {pays.nom} · {p.structure.devise} · Session : <strong>{p.nomComplet}</strong> ({role})
          </p>
        )}
        {!p.collaborateur && <RappelSauvegarde />}
      </div>
      <div class="tx-rangee tx-accueil__actions">
        {exemplesPossibles && (
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            disabled={p.chargementExemples}
            onClick={p.surChargerExemples}
          >
            {p.chargementExemples ? (
              <span class="tx-attente" />
            ) : (
              <Icone nom="exemples" taille={18} />
            )}
            Charger des exemples (5 modules)
          </button>
        )}
        <button type="button" class="tx-bouton" onClick={p.surGuide}>
          <Icone nom="aide" taille={18} />
          Guide interactif
        </button>
      </div>
      <BarreInformation message={p.message} />
      <div class="tx-indicateurs">
        <div class="tx-indicateur">
          <span class="tx-indicateur__libelle">Total enregistrements</span>
          <span class="tx-indicateur__valeur">{formaterCompte(total)}</span>
        </div>
        <div class="tx-indicateur">
          <span class="tx-indicateur__libelle">Modules intégrés</span>
          <span class="tx-indicateur__valeur">{MODULES.length}</span>
        </div>
        {p.collaborateur && (
          <div class="tx-indicateur">
            <span class="tx-indicateur__libelle">Mode collaborateur</span>
            <span class="tx-indicateur__valeur tx-indicateur__valeur--texte">
              {p.enLigne ? 'Wi-Fi synchronisé' : 'Hors ligne'}
            </span>
          </div>
        )}
      </div>
      <Cockpit
        source={p.dossiers}
        version={p.version}
        nomOrganisme={p.structure.nomOrganisme}
        surOuvrirDossier={p.surOuvrirDossier}
      />
      <section class="tx-pile">
        <h3 class="tx-accueil__section">Accès rapide aux cinq modules</h3>
        <div class="tx-tuiles">
          {MODULES.map((m) => (
            <button
              key={m.id}
              type="button"
              class="tx-tuile"
              title={m.nom}
              onClick={() => p.surModule(m.id)}
            >
              <span class="tx-tuile__icone">
                <Icone nom={m.icone} taille={22} />
              </span>
              <span class="tx-tuile__nom">{p.telephone ? nomCourtModule(m) : m.nom}</span>
              <span class="tx-badge">{formaterCompte(p.compteurs[m.id] ?? 0)}</span>
            </button>
          ))}
        </div>
      </section>
    </div>
  );
}
