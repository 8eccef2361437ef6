// Le magasin ne s'ouvre pas (fichier endommagé, dossier sans droits, disque plein, antivirus) :
// dire en français ce qui se passe, où sont les données, quoi vérifier, que rien n'a été effacé,
// et offrir de réessayer ou de restaurer une sauvegarde. Le texte brut reste dans le détail.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { TEXTE_ESPACE_INSUFFISANT } from '../core/espace-disque';
import { RestaurationDemarrage } from './RestaurationDemarrage';
import '../access/acces.css';

export interface EchecDemarrage {
  /** Texte brut de l'erreur du magasin, pour l'assistance. */
  detail: string;
  espaceInsuffisant: boolean;
  /** Dossier des données (hôte) ; vide dans un navigateur. */
  dossier: string;
}

export function DemarrageImpossible(p: {
  echec: EchecDemarrage;
  surReessayer: () => void;
  surRestauree: () => void;
}): JSX.Element {
  const [erreurFichier, setErreurFichier] = useState('');
  const { echec } = p;
  return (
    <main class="tx-acces">
      <section
        class="tx-carte tx-acces__carte tx-acces__carte--large"
        aria-labelledby="tx-demarrage-titre"
      >
        <h1 id="tx-demarrage-titre" class="tx-acces__titre">
          Vos données n'ont pas pu être ouvertes
        </h1>
        <p role="alert" class="tx-acces__erreur">
          {echec.espaceInsuffisant
            ? TEXTE_ESPACE_INSUFFISANT
            : 'La base de données locale de TOLVEX Orsenne est illisible ou inaccessible : le programme ne peut ni la lire ni y écrire.'}
        </p>
        <p>
          {echec.dossier
            ? `Emplacement des données : ${echec.dossier}`
            : 'Emplacement des données : le stockage local de ce navigateur.'}
        </p>
        <p>Vérifiez, puis réessayez :</p>
        <ul>
          <li>qu'il reste de la place sur le disque ;</li>
          <li>que votre compte d'utilisateur peut lire et modifier ce dossier ;</li>
          <li>qu'un antivirus ne bloque pas ce dossier et ne l'a pas mis en quarantaine.</li>
        </ul>
        <p>
          <strong>Rien n'a été effacé</strong> : vos données sont restées à leur place, TOLVEX
          Orsenne n'y a pas touché.
        </p>
        <details>
          <summary>Détail technique</summary>
          <p class="tx-muet">{echec.detail}</p>
        </details>
        {erreurFichier && (
          <p role="alert" class="tx-acces__erreur">
            {erreurFichier}
          </p>
        )}
        <div class="tx-acces__actions">
          <button type="button" class="tx-bouton" onClick={p.surReessayer}>
            Réessayer
          </button>
          <RestaurationDemarrage surRestauree={p.surRestauree} surErreur={setErreurFichier} />
        </div>
      </section>
    </main>
  );
}
