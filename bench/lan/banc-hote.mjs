// Outils des mesures du serveur Wi-Fi local : port libre, banc sans fenêtre (tolvex-lan-banc)
// démarré sur un snapshot et piloté ligne à ligne, échange HTTP brut sur la boucle locale.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

// Les tables des cinq modules, seules admises par /api/wifi/mutate.
export const MODULES = [
  'demandes_visa',
  'pieces_antirefus',
  'rdv_biometrie',
  'depart_logistique',
  'budget_visa',
];
export const PIN = 'a'.repeat(64);

export function enregistrement(module, n) {
  const date = `${String(1 + (n % 28)).padStart(2, '0')}/${String(1 + (n % 12)).padStart(2, '0')}/2025`;
  return {
    id: `${module}-${n}-0b6f3c52-8d1e-4a7b-9c2f-${String(n).padStart(12, '0')}`,
    op_uuid: `1f0c9a7e-5b2d-4e8f-a6c1-${String(n).padStart(12, '0')}`,
    version_enregistrement: 1 + (n % 5),
    cree_le: '2025-03-01T08:00:00.000Z',
    modifie_le: '2025-03-02T09:30:00.000Z',
    est_exemple: false,
    est_formation: false,
    code_dossier: `KRN-${n}`,
    demandeur: `Demandeur numéro ${n}`,
    pays: ['France', 'Espagne', 'Italie', 'Canada', 'Japon'][n % 5],
    statut: ['Brouillon', 'En cours', 'Déposé', 'Accordé', 'Refusé'][n % 5],
    date_depot: date,
    montant: (n * 37) % 5000,
    notes: 'Pièces vérifiées ; relance prévue auprès du centre de visas.',
  };
}

/** Snapshot sans fiche ni compte : le principal publie le sien en activant le partage. */
export function snapshotVide() {
  return JSON.stringify(enveloppe({ structure: {}, comptes: [], tables: {} }));
}

const enveloppe = ({ structure, comptes, tables }) => ({
  app_nom: 'TOLVEX Orsenne',
  app_version: '1.0.1',
  identifiant_paquet: 'com.tolvex.orsenne',
  structure,
  comptes,
  invitations: [],
  tables,
  tombstones: [],
});

/** Snapshot de `parModule` enregistrements par module, un compte « banc » de PIN `PIN`. */
export function snapshotBanc(parModule) {
  const tables = Object.fromEntries(
    MODULES.map((m) => [m, Array.from({ length: parModule }, (_, n) => enregistrement(m, n))]),
  );
  return JSON.stringify(
    enveloppe({
      structure: { nomOrganisme: 'Agence de mesure' },
      comptes: [
        {
          id: 'c-banc',
          identifiant: 'banc',
          nom_complet: 'Banc',
          role: 'gestionnaire',
          actif: true,
          sel_hex: '00',
          pin_hash_hex: PIN,
          mot_de_passe_hash_hex: '',
          premier_acces: false,
        },
      ],
      tables,
    }),
  );
}

export function portLibre() {
  return new Promise((resoudre) => {
    const s = createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resoudre(port));
    });
  });
}

/** Banc démarré sur `texte` (snapshot JSON) : son état de départ, ses commandes, son arrêt. */
export async function demarrerBanc(banc, texte) {
  const dossier = mkdtempSync(join(tmpdir(), 'tolvex-banc-lan-'));
  writeFileSync(join(dossier, 'snapshot.json'), texte);
  const port = await portLibre();
  const enfant = spawn(
    banc,
    ['--snapshot', join(dossier, 'snapshot.json'), '--port', String(port)],
    {
      env: { ...process.env, XDG_DATA_HOME: dossier },
      stdio: ['pipe', 'pipe', 'inherit'],
    },
  );
  const lignes = createInterface({ input: enfant.stdout })[Symbol.asyncIterator]();
  const ligne = async () => JSON.parse((await lignes.next()).value);
  const etat = await ligne();
  // Une commande à la fois : chaque ligne écrite reçoit la ligne lue suivante, même quand une
  // page en envoie plusieurs sans attendre.
  let file = Promise.resolve();
  return {
    etat,
    enfant,
    commande: (nom, args = {}) => {
      const suivante = file.then(() => {
        enfant.stdin.write(`${JSON.stringify({ commande: nom, args })}\n`);
        return ligne();
      });
      file = suivante.catch(() => undefined);
      return suivante;
    },
    arreter: async () => {
      enfant.stdin.end();
      await new Promise((r) => enfant.on('exit', r));
      rmSync(dossier, { recursive: true, force: true });
    },
  };
}

/** Échange brut sur la prise : statut, en-têtes, octets reçus en tout (en-têtes compris), durée. */
export function echangeBrut(port, cible, entetes) {
  return new Promise((resoudre, rejeter) => {
    const morceaux = [];
    const debut = performance.now();
    const prise = connect(port, '127.0.0.1', () => {
      const lignes = Object.entries(entetes).map(([n, v]) => `${n}: ${v}\r\n`);
      prise.write(`GET ${cible} HTTP/1.1\r\nHost: banc\r\n${lignes.join('')}\r\n`);
    });
    prise.on('data', (m) => morceaux.push(m));
    prise.on('error', rejeter);
    prise.on('end', () => {
      const ms = performance.now() - debut;
      const tout = Buffer.concat(morceaux);
      const tete = tout.subarray(0, tout.indexOf('\r\n\r\n')).toString('latin1').split('\r\n');
      const entete = (nom) =>
        tete
          .find((l) => l.toLowerCase().startsWith(`${nom.toLowerCase()}:`))
          ?.slice(nom.length + 1)
          .trim();
      resoudre({ statut: Number(tete[0].split(' ')[1]), octets: tout.length, entete, ms });
    });
  });
}
