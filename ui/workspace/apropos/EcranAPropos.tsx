// À propos : identité de l'application et de son éditeur.
import type { JSX } from 'preact';
import { IDENTITE } from '../../core/identite';
import { FABRICANT } from '../../app/fabricant';
import { LogoFabricant } from '../commun/LogoFabricant';

// Une image du fabricant absente ne laisse pas de cadre vide.
const masquer = (e: Event) => ((e.currentTarget as HTMLImageElement).hidden = true);

export function EcranAPropos(): JSX.Element {
  return (
    <section class="tx-carte tx-apropos">
      <div class="tx-apropos__tete">
        <img src="./favicon.svg" alt={`Logo ${IDENTITE.nom}`} width={56} height={56} />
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
      </dl>
      <div class="tx-apropos__editeur">
        <div>
          <h3>Éditeur officiel</h3>
          <p>{FABRICANT.slogan}</p>
          <p class="tx-apropos__marque">POUR {FABRICANT.marque}</p>
        </div>
        <div class="tx-apropos__sceaux">
          <img
            src={FABRICANT.signature}
            alt={`Signature ${FABRICANT.marque}`}
            height={56}
            onError={masquer}
          />
          <img
            src={FABRICANT.cachet}
            alt={`Cachet ${FABRICANT.marque}`}
            height={88}
            onError={masquer}
          />
        </div>
      </div>
    </section>
  );
}
