// Carte « Partage Wi-Fi local multi-appareils » : état du serveur, bascule, message de l'écran
// et appareils secondaires connectés avec leur révocation.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Dialogue } from '../../composants/Dialogue';
import type { EtatServeurWifi } from '../../core/hote';
import type { SessionWifi } from '../../lan/usePartageWifi';
import { BarreInformation, type MessageInformation } from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';
import { libelleRole } from '../roles';

export interface ProprietesCartePartage {
  etatWifi: EtatServeurWifi;
  message: MessageInformation | null;
  enCours: boolean;
  surBasculer: () => void;
  /** Ferme la session de cet appareil ; la personne peut se reconnecter. */
  surRevoquer: (session: SessionWifi) => void;
  /** Révoque le compte de la session : plus aucune connexion jusqu'à sa réactivation. */
  surRevoquerCompte: (session: SessionWifi) => void;
}

type Demande = { session: SessionWifi; compte: boolean };

function heure(ms: number): string {
  return new Date(ms).toLocaleTimeString('fr-FR', {
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
  });
}

/** Le serveur ne peut plus mettre son état sur le disque : ses écritures sont refusées. */
function messageDisque(erreur: string): MessageInformation {
  return {
    texte: `Le serveur Wi-Fi ne peut pas enregistrer son état sur le disque (${erreur}) : les écritures des collaborateurs sont refusées et restent en attente sur leurs appareils.`,
    ton: 'erreur',
  };
}

export function CartePartage(p: ProprietesCartePartage): JSX.Element {
  const { actif, url_base } = p.etatWifi;
  const sessions = p.etatWifi.sessions as SessionWifi[];
  const [demande, setDemande] = useState<Demande | null>(null);
  return (
    <section class="tx-carte tx-equipe__partage">
      <h2 class="tx-carte__titre">
        <Icone nom="wifi" />
        Partage Wi-Fi local multi-appareils
      </h2>
      <p class="tx-carte__texte">
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se
        connectent via leur navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div class="tx-equipe__ligne">
        <span class={`tx-badge ${actif ? 'tx-badge--vert' : 'tx-badge--gris'}`}>
          {actif ? `Actif · ${url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button
          type="button"
          class={`tx-bouton ${actif ? 'tx-bouton--danger' : 'tx-bouton--primaire'}`}
          disabled={p.enCours}
          onClick={p.surBasculer}
        >
          {actif ? 'Arrêter le partage Wi-Fi' : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
      <BarreInformation message={p.message} />
      {actif && p.etatWifi.erreur_fichier_etat && (
        <BarreInformation message={messageDisque(p.etatWifi.erreur_fichier_etat)} />
      )}
      {actif && (
        <div class="tx-equipe__appareils">
          <h3>Appareils secondaires connectés ({sessions.length})</h3>
          {sessions.length === 0 ? (
            <p class="tx-carte__texte">
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et
              partagez-lui son QR Code ou son lien d'invitation (15 min).
            </p>
          ) : (
            <div class="tx-tableau-cadre">
              <table class="tx-tableau">
                <thead>
                  <tr>
                    <th>Collaborateur</th>
                    <th>Rôle</th>
                    <th>Appareil</th>
                    <th>Dernière activité</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {sessions.map((s) => (
                    <tr key={s.token}>
                      <td data-libelle="Collaborateur">
                        {s.nom_complet} ({s.identifiant})
                      </td>
                      <td data-libelle="Rôle">{libelleRole(s.role)}</td>
                      <td data-libelle="Appareil">{s.device_label}</td>
                      <td data-libelle="Dernière activité">{heure(s.derniere_activite_ms)}</td>
                      <td data-libelle="Action">
                        <button
                          type="button"
                          class="tx-bouton tx-bouton--petit"
                          onClick={() => setDemande({ session: s, compte: false })}
                        >
                          Déconnecter cet appareil
                        </button>
                        <button
                          type="button"
                          class="tx-bouton tx-bouton--petit tx-bouton--danger"
                          onClick={() => setDemande({ session: s, compte: true })}
                        >
                          Révoquer le compte
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </div>
      )}
      {demande && (
        <Dialogue
          titre={demande.compte ? 'Révoquer le compte ?' : 'Déconnecter cet appareil ?'}
          surFermer={() => setDemande(null)}
          actions={
            <>
              <button type="button" class="tx-bouton" onClick={() => setDemande(null)}>
                Annuler
              </button>
              <button
                type="button"
                class="tx-bouton tx-bouton--danger"
                onClick={() => {
                  setDemande(null);
                  if (demande.compte) p.surRevoquerCompte(demande.session);
                  else p.surRevoquer(demande.session);
                }}
              >
                {demande.compte ? 'Révoquer le compte' : 'Déconnecter'}
              </button>
            </>
          }
        >
          <p>
            {demande.compte
              ? `${demande.session.nom_complet} (${demande.session.identifiant}) ne pourra plus se connecter jusqu'à la réactivation de son compte.`
              : `${demande.session.nom_complet} (${demande.session.identifiant}) pourra se reconnecter. Pour l'en empêcher, révoquez son compte.`}
          </p>
          <p>
            Cet appareil peut détenir des écritures pas encore envoyées (saisies hors ligne). Après
            la déconnexion, il proposera de les enregistrer dans un paquet de synchronisation à vous
            remettre.
          </p>
        </Dialogue>
      )}
    </section>
  );
}
