// Aide interactive hors ligne : page de prise en main puis une page par module, tirées du catalogue.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { FABRICANT } from '../../core/plateforme/fabricant';
import { MODULES, nomCourtModule } from '../../core/catalogue';
import { IDENTITE } from '../../core/identite';
import type { DefinitionModule } from '../../core/types';
import { Icone } from '../../composants/Icone';
import { champsARenseigner, documentAssocie } from './sujetsAide';
import './formation.css';

export interface ProprietesEcranAide {
  surOuvrirModule: (moduleId: string) => void;
  surOuvrirFormation: () => void;
}

const PRISE_EN_MAIN = 'prise-en-main';

function PriseEnMain(): JSX.Element {
  return (
    <div class="tx-aide__cartes">
      <article class="tx-carte">
        <h2 class="tx-carte__titre">1. Travail 100 % hors ligne et données locales</h2>
        <p class="tx-aide__texte">
          Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion
          Internet n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos
          documents PDF et CSV.
        </p>
      </article>
      <article class="tx-carte">
        <h2 class="tx-carte__titre">2. Sauvegardes chiffrées et sécurité</h2>
        <p class="tx-aide__texte">
          Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée
          AES-256-GCM protégée par votre phrase secrète. Verrouillez votre session en un clic avec
          le bouton cadenas dans la barre supérieure.
        </p>
      </article>
    </div>
  );
}

function PageModule({
  module,
  surOuvrir,
}: {
  module: DefinitionModule;
  surOuvrir: () => void;
}): JSX.Element {
  return (
    <article class="tx-carte">
      <h2 class="tx-carte__titre">
        <Icone nom={module.icone} taille={22} /> Module : {module.nom}
      </h2>
      <p class="tx-aide__texte">
        Objet géré : <strong>{module.objetCentral}</strong> · Document associé :{' '}
        <strong>{documentAssocie(module)}</strong>.
      </p>
      <ol class="tx-aide__etapes">
        <li>
          Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour ouvrir le
          formulaire de création.
        </li>
        <li>Renseignez les champs obligatoires : {champsARenseigner(module)}.</li>
        <li>
          Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche
          complète, modifier, partager sur WhatsApp, afficher l'<strong>Aperçu A4</strong>,{' '}
          <strong>Imprimer</strong> ou <strong>Exporter en PDF</strong>.
        </li>
        <li>
          Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le
          terrain puis reporter sans doublon, ou <strong>CSV</strong> pour exporter / importer vos
          tableaux.
        </li>
      </ol>
      <p class="tx-aide__csv">
        Import CSV : partez du <strong>Modèle CSV</strong> (une ligne d'exemple). Dates en
        JJ/MM/AAAA (JJ/MM/AA est lu 20AA, comme l'écrit un tableur en français), montants en unités
        entières sans décimales, listes avec l'une des valeurs proposées. Chaque ligne est contrôlée
        comme le formulaire ; une ligne fautive est écartée avec sa raison, et un code déjà présent
        est signalé avant l'import. « Annuler cet import » retire les fiches qu'il a créées.
      </p>
      <button type="button" class="tx-bouton tx-bouton--primaire" onClick={surOuvrir}>
        <Icone nom={module.icone} taille={18} /> Ouvrir {module.nom}
      </button>
    </article>
  );
}

export function EcranAide({
  surOuvrirModule,
  surOuvrirFormation,
}: ProprietesEcranAide): JSX.Element {
  const [sujet, setSujet] = useState(PRISE_EN_MAIN);
  const module = MODULES.find((m) => m.id === sujet);
  return (
    <section class="tx-aide">
      <header class="tx-formation__entete tx-aide__entete">
        <div>
          <h1 class="tx-formation__titre">Aide interactive hors ligne — {IDENTITE.nom}</h1>
          <p class="tx-formation__sous-titre">
            Guide pas-à-pas disponible sans Internet · Assistance WhatsApp :{' '}
            <strong>{FABRICANT.telephoneSupport}</strong>
          </p>
        </div>
        <button type="button" class="tx-bouton" onClick={surOuvrirFormation}>
          <Icone nom="formation" taille={18} /> Ouvrir la Formation
        </button>
      </header>
      <div class="tx-aide__sujets" role="tablist" aria-label="Sujets d'aide">
        <button
          type="button"
          role="tab"
          aria-selected={sujet === PRISE_EN_MAIN}
          class={
            sujet === PRISE_EN_MAIN ? 'tx-aide__sujet tx-aide__sujet--actif' : 'tx-aide__sujet'
          }
          onClick={() => setSujet(PRISE_EN_MAIN)}
        >
          <Icone nom="livre" taille={18} /> Prise en main
        </button>
        {MODULES.map((m) => (
          <button
            key={m.id}
            type="button"
            role="tab"
            aria-selected={sujet === m.id}
            class={sujet === m.id ? 'tx-aide__sujet tx-aide__sujet--actif' : 'tx-aide__sujet'}
            onClick={() => setSujet(m.id)}
          >
            <Icone nom={m.icone} taille={18} /> {nomCourtModule(m)}
          </button>
        ))}
      </div>
      {module ? (
        <PageModule module={module} surOuvrir={() => surOuvrirModule(module.id)} />
      ) : (
        <PriseEnMain />
      )}
    </section>
  );
}
