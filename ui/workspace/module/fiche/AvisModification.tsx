// Fiche ou formulaire ouvert dont la fiche a changé dans le magasin (écriture de l'équipe) :
// l'écran le dit et propose de recharger, sans rien remplacer de lui-même.
import type { JSX } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { derniereEntreeFiche } from '../../../store/journal';

function heure(iso: unknown): string {
  const date = new Date(typeof iso === 'string' ? iso : Number.NaN);
  return Number.isNaN(date.getTime())
    ? ''
    : date.toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit' });
}

export function AvisModification({
  table,
  fiche,
  surRecharger,
}: {
  table: string;
  /** La fiche telle qu'elle est maintenant stockée. */
  fiche: Record<string, unknown>;
  surRecharger: () => void;
}): JSX.Element {
  const [auteur, setAuteur] = useState('');
  useEffect(() => {
    let actif = true;
    void derniereEntreeFiche(table, String(fiche.id)).then((e) => {
      if (actif) setAuteur(e?.utilisateur ?? '');
    });
    return () => {
      actif = false;
    };
  }, [table, fiche]);
  const quand = heure(fiche.modifie_le);
  return (
    <div class="tx-avis-modification" role="status">
      Modifiée{auteur ? ` par ${auteur}` : ''}
      {quand ? ` à ${quand}` : ''} —{' '}
      <button type="button" onClick={surRecharger}>
        recharger
      </button>
    </div>
  );
}
