// Sur l'écran de connexion : les écritures hors ligne qui n'ont pas pu partir avant la fin de la
// session, et leur enregistrement en paquet de synchronisation pour le Propriétaire.
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';
import { lireFile } from './file-hors-ligne';
import { enregistrerPaquetDeLaFile } from './paquet-file';

export function EcrituresNonEnvoyees(): JSX.Element | null {
  const [file] = useState(lireFile);
  const [message, setMessage] = useState('');
  if (file.length === 0) return null;
  return (
    <div class="tx-rejoindre__info" role="status">
      <span>
        {file.length} écriture{file.length > 1 ? 's' : ''} faite
        {file.length > 1 ? 's' : ''} hors ligne {file.length > 1 ? "n'ont" : "n'a"} pas été envoyée
        {file.length > 1 ? 's' : ''} à l'appareil maître.
      </span>
      <button
        type="button"
        class="tx-bouton"
        onClick={() => void enregistrerPaquetDeLaFile(file).then((r) => setMessage(r.message))}
      >
        Enregistrer en paquet de synchronisation
      </button>
      {message && <span>{message}</span>}
    </div>
  );
}
