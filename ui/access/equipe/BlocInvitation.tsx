// Invitation affichée : code, lien exact, message prêt à envoyer, boutons de copie et d'envoi
// WhatsApp, et le QR Code du lien.
import type { JSX } from 'preact';
import { useMemo } from 'preact/hooks';
import { envoyerMessageWhatsApp } from '../../core/hote';
import { copierTexte } from '../../core/presse-papiers';
import { Icone } from '../../composants/Icone';
import { messageInvitation, type Invitation } from './invitations';
import { codeQr } from './qr';

export interface ProprietesBlocInvitation {
  invitation: Invitation;
  nomWifi: string;
  proprietaire: string;
  surMessage: (texte: string) => void;
}

export function BlocInvitation({
  invitation,
  nomWifi,
  proprietaire,
  surMessage,
}: ProprietesBlocInvitation): JSX.Element {
  const message = messageInvitation(invitation, nomWifi, proprietaire);
  const qr = useMemo(() => codeQr(invitation.lien_local, 200), [invitation.lien_local]);
  return (
    <section class="tx-carte tx-equipe__invitation" aria-label="Invitation affichée">
      <div class="tx-equipe__invitation-textes">
        <p>
          Code d'invitation 15 minutes : <strong class="tx-equipe__code">{invitation.code}</strong>
        </p>
        <p class="tx-equipe__lien">
          Lien exact : <code class="tx-code">{invitation.lien_local}</code>
        </p>
        <pre class="tx-equipe__message">{message}</pre>
        <div class="tx-equipe__ligne">
          <button
            type="button"
            class="tx-bouton"
            onClick={() =>
              void copierTexte(invitation.lien_local).then(() =>
                surMessage("Lien d'invitation exact copié dans le presse-papiers."),
              )
            }
          >
            <Icone nom="copier" />
            Copier le lien
          </button>
          <button
            type="button"
            class="tx-bouton"
            onClick={() =>
              void copierTexte(message).then(() =>
                surMessage("Message d'invitation copié dans le presse-papiers."),
              )
            }
          >
            <Icone nom="copier" />
            Copier l'invitation
          </button>
          <button
            type="button"
            class="tx-bouton tx-bouton--primaire"
            onClick={() => void envoyerMessageWhatsApp(message, invitation.telephone_whatsapp)}
          >
            <Icone nom="whatsapp" />
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure class="tx-equipe__qr">
        <img src={qr} width={176} height={176} alt={`QR Code de ${invitation.lien_local}`} />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </section>
  );
}
