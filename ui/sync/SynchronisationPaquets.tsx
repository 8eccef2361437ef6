// Commandes des paquets de synchronisation, tenues en bas de l'écran d'équipe : export du paquet
// de cet appareil et import d'un paquet reçu (avancement affiché pendant un gros import).
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { texteErreur } from '../core/resultat';
import type { TonMessage } from '../composants/BarreInformation';
import { Icone } from '../composants/Icone';
import type { EntreeConflit } from './conflits';
import { Avancement, type AvancementTravail } from './DialogueSauvegarde';
import { DialogueOriginePaquet } from './DialogueOriginePaquet';
import {
  appliquerPaquetLu,
  exporterPaquet,
  lirePaquet,
  nomOrganisation,
  type PaquetLu,
  refusTaillePaquet,
} from './paquet-sync';
import './sync.css';

export interface ProprietesSynchronisationPaquets {
  /** Identifiant du compte connecté, auteur des suppressions reçues au journal. */
  identifiant: string;
  /** Message de l'écran d'équipe (sa barre d'information). */
  surMessage: (texte: string, ton: TonMessage) => void;
  /** Conflits relevés par un import, à ajouter à la liste en attente. */
  surConflits: (entrees: EntreeConflit[]) => void;
  /** Données changées par un import : la racine recompte les modules. */
  surDonneesModifiees: () => void;
}

export function SynchronisationPaquets(p: ProprietesSynchronisationPaquets): JSX.Element {
  const [avancement, setAvancement] = useState<AvancementTravail | null>(null);
  const [aConfirmer, setAConfirmer] = useState<{ paquet: PaquetLu; notre: string } | null>(null);
  const occupe = avancement !== null;

  const exporter = async () => {
    setAvancement({ texte: 'Préparation du paquet…' });
    const r = await exporterPaquet();
    setAvancement(null);
    p.surMessage(r.message, r.ok ? 'succes' : 'erreur');
  };

  const importer = async (fichier: File) => {
    const tropGros = refusTaillePaquet(fichier.size);
    if (tropGros) {
      p.surMessage(tropGros, 'erreur');
      return;
    }
    setAvancement({ texte: 'Lecture du paquet…' });
    let texte: string;
    try {
      texte = await fichier.text();
    } catch (erreur) {
      setAvancement(null);
      p.surMessage(`Lecture du fichier impossible : ${texteErreur(erreur)}`, 'erreur');
      return;
    }
    const lu = lirePaquet(texte);
    setAvancement(null);
    if (!lu.ok) {
      p.surMessage(lu.message, 'erreur');
      return;
    }
    setAConfirmer({ paquet: lu.paquet, notre: await nomOrganisation() });
  };

  const appliquer = async (paquet: PaquetLu) => {
    setAConfirmer(null);
    setAvancement({ texte: 'Synchronisation en cours…' });
    const r = await appliquerPaquetLu(paquet, p.identifiant || 'proprietaire', (faites, total) =>
      setAvancement({ texte: 'Synchronisation en cours :', faites, total }),
    );
    setAvancement(null);
    if (!r.ok) {
      p.surMessage(r.message, 'erreur');
      return;
    }
    p.surDonneesModifiees();
    if (r.conflits.length > 0) p.surConflits(r.conflits);
    p.surMessage(r.message, r.conflits.length > 0 ? 'alerte' : 'succes');
  };

  return (
    <section class="tx-carte" aria-label="Synchronisation par paquets">
      <h2 class="tx-carte__titre">
        <Icone nom="synchroniser" />
        Synchronisation hors réseau par paquets (.json)
      </h2>
      <div class="tx-rangee">
        <button type="button" class="tx-bouton" disabled={occupe} onClick={() => void exporter()}>
          <Icone nom="exporter" taille={18} />
          Exporter paquet sync (.json)
        </button>
        <label class="tx-bouton tx-fichier-bouton">
          <Icone nom="importer" taille={18} />
          Importer paquet sync (.json)
          <input
            type="file"
            accept="application/json"
            class="tx-fichier-bouton__champ"
            disabled={occupe}
            onChange={(e) => {
              const champ = e.currentTarget;
              const fichier = champ.files?.[0];
              // Vidé à chaque choix : le même fichier peut être choisi de nouveau.
              champ.value = '';
              if (fichier) void importer(fichier);
            }}
          />
        </label>
      </div>
      {avancement && <Avancement {...avancement} />}
      {aConfirmer && (
        <DialogueOriginePaquet
          paquet={aConfirmer.paquet}
          notreOrganisation={aConfirmer.notre}
          surImporter={() => void appliquer(aConfirmer.paquet)}
          surAnnuler={() => setAConfirmer(null)}
        />
      )}
    </section>
  );
}
