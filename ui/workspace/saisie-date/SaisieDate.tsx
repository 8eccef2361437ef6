// Saisie double d'une date : texte masqué JJ/MM/AAAA contrôlé à la frappe, ou choix dans un
// panneau calendrier (±10 ans, mois, année), ou sélecteur natif du système.
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import {
  dateDuJour,
  isoVersDateFr,
  MESSAGE_DATE_OBLIGATOIRE,
  segmentSaisieDate,
  validerDateFr,
  validerSaisieDate,
} from '../../core/dates';
import { Icone } from '../../composants/Icone';
import { editerSaisieDate } from './edition-date';
import { PanneauCalendrier } from './PanneauCalendrier';
import { positionOuverture, type PositionCalendrier } from './calendrier';
import './saisie-date.css';

export interface ProprietesSaisieDate {
  /** `cle` du champ : id de la zone de texte. */
  id: string;
  libelle: string;
  valeur: string;
  obligatoire?: boolean;
  /** Erreur venue du contrôle du formulaire. */
  erreur?: string;
  surChangement: (texte: string) => void;
}

const DELAI_DOUBLE_TOUCHER_MS = 320;

export function SaisieDate({
  id,
  libelle,
  valeur,
  obligatoire = false,
  erreur,
  surChangement,
}: ProprietesSaisieDate): JSX.Element {
  const [erreurPropre, setErreurPropre] = useState<string | undefined>(undefined);
  const [position, setPosition] = useState<PositionCalendrier | null>(null);
  const racine = useRef<HTMLDivElement>(null);
  const zone = useRef<HTMLInputElement>(null);
  const natif = useRef<HTMLInputElement>(null);
  const dernierToucher = useRef(0);
  const ouvert = position !== null;

  const controler = (texte: string) => {
    const controle = validerDateFr(texte);
    setErreurPropre(controle.valide ? undefined : controle.erreur);
    return controle;
  };

  const ecrire = (texte: string) => {
    const controle = controler(texte);
    surChangement(texte);
    if (natif.current && controle.valide && controle.iso) natif.current.value = controle.iso;
    setPosition(null);
  };

  // Fermetures : Échap (la touche ne va pas plus loin), pression hors du contrôle, retour de la coquille.
  useEffect(() => {
    if (!ouvert) return;
    const touche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.stopPropagation();
      e.preventDefault();
      setPosition(null);
    };
    const pression = (e: Event) => {
      if (racine.current && e.target instanceof Node && !racine.current.contains(e.target))
        setPosition(null);
    };
    const retour = () => setPosition(null);
    document.addEventListener('keydown', touche, true);
    document.addEventListener('mousedown', pression);
    document.addEventListener('touchstart', pression);
    window.addEventListener('tolvex-back-cal', retour);
    return () => {
      document.removeEventListener('keydown', touche, true);
      document.removeEventListener('mousedown', pression);
      document.removeEventListener('touchstart', pression);
      window.removeEventListener('tolvex-back-cal', retour);
    };
  }, [ouvert]);

  const selectionnerSegment = () => {
    const el = zone.current;
    if (!el) return;
    const { debut, fin } = segmentSaisieDate(el.selectionStart ?? 0);
    el.setSelectionRange(debut, Math.min(fin, el.value.length));
  };

  const basculer = () => {
    if (ouvert) {
      setPosition(null);
      return;
    }
    const controle = validerDateFr(valeur);
    if (natif.current && controle.valide && controle.iso) natif.current.value = controle.iso;
    setPosition(positionOuverture(valeur));
  };

  const ouvrirSysteme = () => {
    const el = natif.current;
    if (!el) return;
    try {
      el.showPicker();
    } catch {
      el.focus();
      el.click();
    }
  };

  const erreurAffichee = erreurPropre ?? erreur;
  const idErreur = `${id}-erreur`;
  return (
    <div class="tx-date" ref={racine}>
      <label class="tx-libelle" for={id}>
        {libelle}
        {obligatoire && <span class="tx-date__requis">{'\u00a0*'}</span>}
      </label>
      <div class="tx-date__ligne">
        <input
          ref={zone}
          id={id}
          name={id}
          class={erreurAffichee ? 'tx-saisie tx-date__saisie--erreur' : 'tx-saisie'}
          type="text"
          inputMode="numeric"
          autoComplete="off"
          maxLength={10}
          placeholder="JJ/MM/AAAA"
          value={valeur}
          aria-invalid={erreurAffichee ? 'true' : undefined}
          aria-describedby={erreurAffichee ? idErreur : undefined}
          onInput={(e) => {
            const el = e.currentTarget;
            const { texte: masque, curseur } = editerSaisieDate(
              el.value,
              el.selectionStart ?? el.value.length,
            );
            if (el.value !== masque) {
              el.value = masque;
              el.setSelectionRange(curseur, curseur);
            }
            surChangement(masque);
            const controle = validerSaisieDate(masque, obligatoire);
            setErreurPropre(controle.valide ? undefined : controle.erreur);
          }}
          onBlur={(e) => {
            const texte = e.currentTarget.value;
            if (texte.trim() === '')
              setErreurPropre(obligatoire ? MESSAGE_DATE_OBLIGATOIRE : undefined);
            else controler(texte);
          }}
          onDblClick={selectionnerSegment}
          onTouchEnd={() => {
            const maintenant = Date.now();
            if (maintenant - dernierToucher.current <= DELAI_DOUBLE_TOUCHER_MS) {
              // Laisse le navigateur placer le curseur avant de lire sa position.
              requestAnimationFrame(selectionnerSegment);
            }
            dernierToucher.current = maintenant;
          }}
        />
        <button
          type="button"
          class="tx-bouton tx-bouton--icone tx-date__bouton"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-expanded={ouvert}
          onClick={basculer}
        >
          <Icone nom="calendrier" taille={20} />
        </button>
        <input
          ref={natif}
          class="tx-date__natif"
          type="date"
          tabIndex={-1}
          aria-hidden="true"
          onChange={(e) => {
            const texte = isoVersDateFr(e.currentTarget.value);
            if (texte !== '') ecrire(texte);
          }}
        />
        {position && (
          <PanneauCalendrier
            libelle={libelle}
            valeur={valeur}
            position={position}
            surPosition={setPosition}
            surChoix={ecrire}
            surAujourdhui={() => {
              surChangement(dateDuJour());
              setErreurPropre(undefined);
              setPosition(null);
            }}
            surSysteme={ouvrirSysteme}
            surFermer={() => setPosition(null)}
          />
        )}
      </div>
      {erreurAffichee && (
        <span class="tx-date__erreur" id={idErreur}>
          {erreurAffichee}
        </span>
      )}
    </div>
  );
}
