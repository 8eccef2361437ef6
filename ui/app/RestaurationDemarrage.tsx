// « Restaurer une sauvegarde » des écrans de démarrage : choix du fichier, puis la fenêtre de
// phrase secrète de la sauvegarde chiffrée ; la restauration faite, la racine redémarre.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { Icone } from '../composants/Icone';
import { texteErreur } from '../core/resultat';
import { phraseTropCourte } from '../sync/chiffrement';
import { type AvancementTravail, DialogueSauvegarde } from '../sync/DialogueSauvegarde';
import { restaurerFichierSauvegarde } from '../sync/sauvegarde';
import '../sync/sync.css';

interface EtatRestauration {
  texte: string;
  phrase: string;
  erreur: string;
  avancement: AvancementTravail | null;
}

export function RestaurationDemarrage(p: {
  surRestauree: () => void;
  surErreur: (texte: string) => void;
}): JSX.Element {
  const [etat, setEtat] = useState<EtatRestauration | null>(null);
  const changer = (changement: Partial<EtatRestauration>) =>
    setEtat((e) => (e ? { ...e, ...changement } : e));

  const valider = async () => {
    if (!etat) return;
    if (phraseTropCourte(etat.phrase)) {
      changer({ erreur: 'La phrase secrète doit contenir au moins 6 caractères.' });
      return;
    }
    changer({ avancement: { texte: 'Dérivation de la clé et déchiffrement en cours…' } });
    // Aucun compte ouvert au démarrage : l'acte est celui du propriétaire.
    const r = await restaurerFichierSauvegarde(
      etat.texte,
      etat.phrase,
      'proprietaire',
      (faites, total) =>
        changer({ avancement: { texte: 'Restauration en cours :', faites, total } }),
    );
    if (!r.ok) changer({ avancement: null, erreur: r.message });
    else {
      setEtat(null);
      p.surRestauree();
    }
  };

  return (
    <>
      <label class="tx-bouton tx-bouton--primaire tx-fichier-bouton">
        <Icone nom="restaurer" taille={18} />
        Restaurer une sauvegarde
        <input
          type="file"
          accept="application/json,.json"
          class="tx-fichier-bouton__champ"
          onChange={(e) => {
            const champ = e.currentTarget;
            const fichier = champ.files?.[0];
            champ.value = '';
            if (fichier)
              void fichier.text().then(
                (texte) => setEtat({ texte, phrase: '', erreur: '', avancement: null }),
                (erreur: unknown) =>
                  p.surErreur(`Lecture du fichier impossible : ${texteErreur(erreur)}`),
              );
          }}
        />
      </label>
      {etat && (
        <DialogueSauvegarde
          mode="restauration"
          phrase={etat.phrase}
          erreur={etat.erreur}
          avancement={etat.avancement}
          surPhrase={(phrase) => changer({ phrase, erreur: '' })}
          surValider={() => void valider()}
          surAnnuler={() => setEtat(null)}
        />
      )}
    </>
  );
}
