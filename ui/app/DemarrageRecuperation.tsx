// Le repère de l'hôte dit que des données existaient, mais le magasin est vide (fichier de base
// supprimé, profil déplacé) : dire ce qui était attendu et où, proposer de restaurer une
// sauvegarde, et ne repartir de zéro qu'après confirmation.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { MODULES, nomCourtModule } from '../core/catalogue';
import { isoVersDateFr } from '../core/dates';
import type { LectureRepere } from '../core/hote';
import { formaterCompte } from '../core/nombres';
import { RestaurationDemarrage } from './RestaurationDemarrage';
import '../access/acces.css';

export function DemarrageRecuperation(p: {
  lecture: LectureRepere;
  surRestauree: () => void;
  surRepartir: () => void;
}): JSX.Element {
  const [confirmation, setConfirmation] = useState(false);
  const [erreurFichier, setErreurFichier] = useState('');
  const repere = p.lecture.repere;
  const total = Object.values(repere?.compteurs ?? {}).reduce((n, v) => n + (Number(v) || 0), 0);
  return (
    <main class="tx-acces">
      <section
        class="tx-carte tx-acces__carte tx-acces__carte--large"
        aria-labelledby="tx-recuperation-titre"
      >
        <h1 id="tx-recuperation-titre" class="tx-acces__titre">
          Données introuvables
        </h1>
        <p role="alert" class="tx-acces__erreur">
          Cet ordinateur contenait déjà les données de « {repere?.organisation || 'votre structure'}{' '}
          »
          {repere?.mis_en_service_le
            ? `, mises en service le ${isoVersDateFr(repere.mis_en_service_le)}`
            : ''}
          , mais la base de données locale est vide ou a disparu.
        </p>
        <p>Au dernier comptage : {formaterCompte(total)} fiche(s).</p>
        <ul>
          {MODULES.filter((m) => (repere?.compteurs[m.id] ?? 0) > 0).map((m) => (
            <li key={m.id}>
              {nomCourtModule(m)} : {formaterCompte(repere?.compteurs[m.id] ?? 0)}
            </li>
          ))}
        </ul>
        <p>Emplacement attendu des données : {p.lecture.dossier}</p>
        <p>
          Rien n'a été effacé par TOLVEX Orsenne. Vérifiez qu'un nettoyage du disque, un antivirus
          ou un déplacement du profil n'a pas retiré ce dossier, ou restaurez votre dernière
          sauvegarde.
        </p>
        {erreurFichier && (
          <p role="alert" class="tx-acces__erreur">
            {erreurFichier}
          </p>
        )}
        {confirmation ? (
          <div class="tx-acces__actions" role="group" aria-label="Confirmation">
            <p>
              Repartir de zéro crée un nouveau compte propriétaire sur une base vide : les données
              attendues ne seront pas récupérées.
            </p>
            <button type="button" class="tx-bouton" onClick={() => setConfirmation(false)}>
              Annuler
            </button>
            <button type="button" class="tx-bouton tx-bouton--danger" onClick={p.surRepartir}>
              Confirmer : repartir de zéro
            </button>
          </div>
        ) : (
          <div class="tx-acces__actions">
            <RestaurationDemarrage surRestauree={p.surRestauree} surErreur={setErreurFichier} />
            <button type="button" class="tx-bouton" onClick={() => setConfirmation(true)}>
              Repartir de zéro
            </button>
          </div>
        )}
      </section>
    </main>
  );
}
