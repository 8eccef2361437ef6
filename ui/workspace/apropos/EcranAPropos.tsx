// À propos : identité de l'application et de son éditeur.
import type { JSX } from 'preact';
import { IDENTITE } from '../../core/identite';
import { FABRICANT } from '../../core/plateforme/fabricant';
import { LogoFabricant } from '../../composants/LogoFabricant';

// Une image du fabricant absente ne laisse pas de cadre vide.
const masquer = (e: Event) => ((e.currentTarget as HTMLImageElement).hidden = true);

export function EcranAPropos(): JSX.Element {
  return (
    <section class="tx-carte tx-apropos">
      <div class="tx-apropos__tete">
        <img
          class="tx-apropos__icone"
          src="./favicon.svg"
          alt={`Logo ${IDENTITE.nom}`}
          width={58}
          height={58}
        />
        <LogoFabricant />
      </div>
      <h2 class="tx-apropos__titre">À propos — {IDENTITE.nom}</h2>
      <p class="tx-apropos__version">Version publique {IDENTITE.version}</p>
      <p class="tx-apropos__finalite">{IDENTITE.finalite}</p>
      <dl class="tx-apropos__faits">
        <div>
          <dt>Version publique :</dt>
          <dd>{IDENTITE.version}</dd>
        </div>
        <div>
          <dt>Assistance officielle {FABRICANT.marque} (WhatsApp) :</dt>
          <dd>{FABRICANT.telephoneSupport}</dd>
        </div>
        <div>
          <dt>Portail officiel :</dt>
          <dd>{FABRICANT.siteOfficiel}</dd>
        </div>
      </dl>
      <hr class="tx-apropos__regle" />
      <div class="tx-apropos__editeur">
        <h3>Éditeur officiel</h3>
        <p class="tx-apropos__slogan">{FABRICANT.slogan}</p>
        <p class="tx-apropos__marque">POUR {FABRICANT.marque}</p>
        <p class="tx-apropos__qualite">{FABRICANT.signataireTitre}</p>
        <div class="tx-apropos__sceaux">
          <img
            src={FABRICANT.signature}
            alt={`Signature ${FABRICANT.marque}`}
            style={{ maxHeight: '82px' }}
            onError={masquer}
          />
          <img
            src={FABRICANT.cachet}
            alt={`Cachet ${FABRICANT.marque}`}
            style={{ maxHeight: '98px' }}
            onError={masquer}
          />
        </div>
        <div class="tx-apropos__filet" />
        <p class="tx-apropos__signataire">{FABRICANT.signataireNom}</p>
      </div>
    </section>
  );
}
