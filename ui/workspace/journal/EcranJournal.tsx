// Journal d'audit : les 80 entrées les plus récentes (lues à l'ouverture de l'écran) et la
// vérification de toute la chaîne sur demande.
import type { JSX } from 'preact';
import type { EntreeJournal } from '../../store/journal';
import { BarreInformation, type MessageInformation } from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';

export interface ProprietesEcranJournal {
  entrees: readonly EntreeJournal[];
  verification: MessageInformation | null;
  verificationEnCours: boolean;
  surVerifier: () => void;
}

/** « AAAA-MM-JJ HH:MM:SS » depuis l'horodatage ISO. */
export function horodatageAffiche(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

export function EcranJournal({
  entrees,
  verification,
  verificationEnCours,
  surVerifier,
}: ProprietesEcranJournal): JSX.Element {
  return (
    <section class="tx-carte tx-journal">
      <div class="tx-journal__tete">
        <h2 class="tx-carte__titre">
          <Icone nom="journal" />
          Journal d'audit chaîné (SHA-256)
        </h2>
        <button
          type="button"
          class="tx-bouton tx-bouton--primaire"
          disabled={verificationEnCours}
          onClick={surVerifier}
        >
          {verificationEnCours ? <span class="tx-attente" /> : <Icone nom="bouclier" taille={18} />}
          Vérifier l'intégrité SHA-256
        </button>
      </div>
      <BarreInformation message={verification} />
      <div class="tx-tableau-cadre">
        <table class="tx-tableau tx-journal__tableau">
          <thead>
            <tr>
              <th>Horodatage UTC</th>
              <th>Utilisateur</th>
              <th>Action</th>
              <th>Cible</th>
              <th>Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {entrees.map((e) => (
              <tr key={e.id}>
                <td class="tx-journal__date" data-libelle="Horodatage UTC">
                  {horodatageAffiche(e.horodatage)}
                </td>
                <td data-libelle="Utilisateur">{e.utilisateur}</td>
                <td data-libelle="Action">
                  <span class="tx-badge tx-badge--bleu">{e.action}</span>
                </td>
                <td class="tx-journal__cible" data-libelle="Cible">
                  {e.cible}
                </td>
                <td data-libelle="Empreinte">
                  <code class="tx-code">{e.hash_courant.slice(0, 12)}</code>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
