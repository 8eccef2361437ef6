// Rappel du tableau de bord : depuis quand la dernière sauvegarde date, en couleur d'alerte quand
// il n'y en a aucune ou qu'elle a plus de 7 jours.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { Icone } from '../composants/Icone';
import {
  type DerniereSauvegarde,
  lireDerniereSauvegarde,
  rappelSauvegarde,
} from './derniere-sauvegarde';
import './sync.css';

export function RappelSauvegarde(): JSX.Element | null {
  const [derniere, setDerniere] = useState<DerniereSauvegarde | null | undefined>(undefined);
  useEffect(() => {
    let actif = true;
    lireDerniereSauvegarde().then(
      (d) => actif && setDerniere(d),
      () => undefined,
    );
    return () => {
      actif = false;
    };
  }, []);
  if (derniere === undefined) return null;
  const { texte, alerte } = rappelSauvegarde(derniere);
  return (
    <p
      class={alerte ? 'tx-rappel-sauvegarde tx-rappel-sauvegarde--alerte' : 'tx-rappel-sauvegarde'}
    >
      <Icone nom="sauvegarde" taille={16} />
      {texte}
    </p>
  );
}
