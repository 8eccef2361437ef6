// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import fabricant from '../../config/fabricant.json';
import {
  adresseWhatsApp,
  arreterPartageWifi,
  demarrerPartageWifi,
  enregistrerFichier,
  enregistrerFichierParties,
  envoyerMessageWhatsApp,
  estDansHote,
  etatPartageWifi,
  nomDossierApplication,
  octetsEnBase64,
  ouvrirLienExterne,
  partagerFichier,
  publierSnapshotWifi,
  revoquerAppareilWifi,
  tirerMutationsWifi,
  type InvoquerHote,
} from './hote';

// Hôte simulé : chaque commande répond par sa fonction, une commande absente rejette comme le pont.
function installerHote(reponses: Record<string, (args: Record<string, unknown>) => unknown>) {
  const invoke = vi.fn<InvoquerHote>(async (nom, args = {}) => {
    const reponse = reponses[nom];
    if (!reponse) throw new Error(`Commande inconnue : « ${nom} »`);
    return reponse(args);
  });
  window.__TOLVEX__ = { invoke };
  return invoke;
}

let ouvertures: unknown[][];

beforeEach(() => {
  ouvertures = [];
  vi.spyOn(window, 'open').mockImplementation((...args: unknown[]) => {
    ouvertures.push(args);
    return null;
  });
});

afterEach(() => {
  delete window.__TOLVEX__;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('hors de l’hôte (navigateur du collaborateur)', () => {
  it('répond les valeurs Wi-Fi par défaut sans aucune requête', async () => {
    const requetes = vi.spyOn(globalThis, 'fetch');
    expect(estDansHote()).toBe(false);
    const defaut = {
      actif: false,
      ip: '127.0.0.1',
      port: 47820,
      url_base: '',
      sessions: [],
      revision: 0,
    };
    expect(await etatPartageWifi()).toEqual(defaut);
    expect(await demarrerPartageWifi('{}')).toEqual({
      ...defaut,
      url_base: window.location.origin,
    });
    expect(await publierSnapshotWifi('{}')).toEqual({ ok: false, revision: 0 });
    expect(await tirerMutationsWifi()).toEqual({ mutations: [], sessions: [], revision: 0 });
    expect(await arreterPartageWifi()).toEqual({ ok: true });
    expect(await revoquerAppareilWifi('abc')).toEqual({ ok: true });
    expect(requetes).not.toHaveBeenCalled();
  });

  it('télécharge le fichier décodé sous son nom et libère le blob 1500 ms plus tard', async () => {
    vi.useFakeTimers();
    const blobs: Blob[] = [];
    const creer = vi.fn((blob: Blob) => {
      blobs.push(blob);
      return 'blob:essai/1';
    });
    const liberer = vi.fn();
    Object.assign(URL, { createObjectURL: creer, revokeObjectURL: liberer });
    const clics: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clics.push(this);
    });

    const r = await enregistrerFichier('liste été.csv', 'text/csv', octetsEnBase64('a;b\nété;1\n'));

    expect(r).toEqual({
      ok: true,
      chemin: 'liste été.csv',
      message: 'Fichier « liste été.csv » téléchargé.',
    });
    expect(clics).toHaveLength(1);
    expect(clics[0].download).toBe('liste été.csv');
    expect(clics[0].href).toBe('blob:essai/1');
    expect(blobs[0].type).toBe('text/csv');
    expect(await blobs[0].text()).toBe('a;b\nété;1\n');
    expect(document.querySelector('a')).toBeNull();
    vi.advanceTimersByTime(1499);
    expect(liberer).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(liberer).toHaveBeenCalledWith('blob:essai/1');
  });

  it('rend un échec lisible quand le contenu ne se décode pas', async () => {
    const r = await enregistrerFichier('x.pdf', 'application/pdf', 'pas du base64 !');
    expect(r.ok).toBe(false);
    expect(r.message).toMatch(/^Échec du téléchargement : ./);
    expect(await partagerFichier('x.pdf', 'application/pdf', '%%%')).toMatchObject({ ok: false });
  });

  it('ouvre WhatsApp et les liens https dans un nouvel onglet, refuse les autres adresses', async () => {
    expect(await ouvrirLienExterne('mailto:contact@example.org')).toBe(false);
    expect(await ouvrirLienExterne('http://example.org/')).toBe(false);
    expect(ouvertures).toEqual([]);
    expect(await ouvrirLienExterne('HTTPS://example.org/page')).toBe(true);
    const r = await envoyerMessageWhatsApp('Bonjour', '06 12');
    expect(r).toEqual({
      ok: true,
      url: `${fabricant.prefixeWhatsApp}0612?text=Bonjour`,
      message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
    });
    expect(ouvertures).toEqual([
      ['HTTPS://example.org/page', '_blank', 'noopener,noreferrer'],
      [r.url, '_blank', 'noopener,noreferrer'],
    ]);
  });
});

describe('dans l’hôte', () => {
  it('lit les documents Wi-Fi en texte JSON, garde l’ordre de leurs clés et propage les rejets', async () => {
    const invoke = installerHote({
      demarrer_serveur_wifi: () =>
        '{"actif":true,"ip":"192.168.1.20","port":47821,"url_base":"http://192.168.1.20:47821","sessions":[],"revision":3}',
      maj_snapshot_wifi: () => {
        throw new Error('Snapshot JSON invalide : fin inattendue');
      },
      tirer_mutations_wifi: () => '{"mutations":[{"z":1,"a":2}],"sessions":[],"revision":4}',
    });
    expect(estDansHote()).toBe(true);
    const etat = await demarrerPartageWifi('{"x":1}', 47821);
    expect(invoke).toHaveBeenCalledWith('demarrer_serveur_wifi', {
      port: 47821,
      snapshotJson: '{"x":1}',
    });
    expect(etat.url_base).toBe('http://192.168.1.20:47821');
    expect(Object.keys((await tirerMutationsWifi()).mutations[0] as object)).toEqual(['z', 'a']);
    await expect(publierSnapshotWifi('{')).rejects.toThrow(
      'Snapshot JSON invalide : fin inattendue',
    );
  });

  it('retombe sur l’état par défaut ou sur ok quand une commande Wi-Fi échoue', async () => {
    installerHote({});
    expect(await etatPartageWifi()).toMatchObject({ actif: false, port: 47820, revision: 0 });
    expect(await arreterPartageWifi()).toEqual({ ok: true });
    expect(await revoquerAppareilWifi('t')).toEqual({ ok: true });
  });

  it('enregistre par l’hôte dans le dossier de l’application et rapporte ses erreurs', async () => {
    const invoke = installerHote({
      enregistrer_fichier_local: (args) => {
        if (args.contenuBase64 === '!') throw new Error('Caractère base64 invalide');
        return `/home/u/Documents/${String(args.dossierApp)}/${String(args.nomFichier)}`;
      },
    });
    expect(await enregistrerFichier('a.pdf', 'application/pdf', 'QUJD', true)).toEqual({
      ok: true,
      chemin: '/home/u/Documents/TOLVEX Orsenne/a.pdf',
      message: 'Fichier enregistré dans : /home/u/Documents/TOLVEX Orsenne/a.pdf',
    });
    expect(invoke).toHaveBeenCalledWith('enregistrer_fichier_local', {
      dossierApp: 'TOLVEX Orsenne',
      nomFichier: 'a.pdf',
      contenuBase64: 'QUJD',
      ouvrirApres: true,
    });
    expect(await partagerFichier('b.pdf', 'application/pdf', 'QUJD')).toEqual({
      ok: true,
      message: 'Fichier prêt à partager : /home/u/Documents/TOLVEX Orsenne/b.pdf',
    });
    expect(invoke).toHaveBeenLastCalledWith(
      'enregistrer_fichier_local',
      expect.objectContaining({ ouvrirApres: false }),
    );
    expect(await enregistrerFichier('a.pdf', 'application/pdf', '!')).toEqual({
      ok: false,
      message: "Échec d'enregistrement : Caractère base64 invalide",
    });
  });

  it('envoie un fichier en parties par envois bornés, premier et dernier marqués, sans les réunir', async () => {
    const recu: Record<string, unknown>[] = [];
    const invoke = installerHote({
      enregistrer_fichier_local_partiel: (args) => {
        recu.push(args);
        return '/home/a/Documents/TOLVEX Orsenne/s.json';
      },
      enregistrer_fichier_local: () => '/home/a/Documents/TOLVEX Orsenne/petit.json',
    });
    const parties = [
      new Uint8Array([1, 2, 3]),
      new Uint8Array([4, 5, 6, 7, 8]),
      new Uint8Array([9]),
    ];
    expect(await enregistrerFichierParties('s.json', 'application/json', parties, 4)).toEqual({
      ok: true,
      chemin: '/home/a/Documents/TOLVEX Orsenne/s.json',
      message: 'Fichier enregistré dans : /home/a/Documents/TOLVEX Orsenne/s.json',
    });
    expect(
      recu.map((a) => [
        [...Buffer.from(String(a.contenuBase64), 'base64')],
        a.premiere,
        a.derniere,
      ]),
    ).toEqual([
      [[1, 2, 3, 4], true, false],
      [[5, 6, 7, 8], false, false],
      [[9], false, true],
    ]);
    // Un fichier qui tient en un envoi passe par l'enregistrement ordinaire.
    expect((await enregistrerFichierParties('petit.json', 'application/json', parties)).ok).toBe(
      true,
    );
    expect(invoke.mock.calls.at(-1)?.[0]).toBe('enregistrer_fichier_local');
  });

  it('ouvre par l’hôte, et par le navigateur seulement quand l’hôte refuse', async () => {
    const invoke = installerHote({
      ouvrir_url_externe: (args) => {
        if (!String(args.url).startsWith(fabricant.prefixeWhatsApp)) throw new Error('refusé');
        return null;
      },
    });
    const r = await envoyerMessageWhatsApp('Dossier n°12 & suite');
    expect(invoke).toHaveBeenCalledWith('ouvrir_url_externe', { url: r.url });
    expect(ouvertures).toEqual([]);
    expect(await ouvrirLienExterne('https://example.org/')).toBe(true);
    expect(ouvertures).toEqual([['https://example.org/', '_blank', 'noopener,noreferrer']]);
  });
});

describe('adresse WhatsApp', () => {
  const support = fabricant.telephoneSupport.replace(/\D/g, '');
  it.each([
    ['Bonjour', '+242 06 480 00 00', `${fabricant.prefixeWhatsApp}242064800000?text=Bonjour`],
    ['a&b=c ?', '0612', `${fabricant.prefixeWhatsApp}0612?text=a%26b%3Dc%20%3F`],
    ['Été', 'aucun chiffre', `${fabricant.prefixeWhatsApp}${support}?text=%C3%89t%C3%A9`],
  ])('%s vers %s', (message, numero, attendu) => {
    expect(adresseWhatsApp(message, numero)).toBe(attendu);
  });
});

describe('nom du dossier de l’application', () => {
  it.each([
    ['TOLVEX Orsenne', 'TOLVEX Orsenne'],
    ['  Élan / Visa Été 2024!  ', 'Elan  Visa Ete 2024'],
    ['Ça_va-bien', 'Ca_va-bien'],
    ['日本', 'TOLVEX'],
    ['', 'TOLVEX'],
  ])('%j donne %j', (nom, attendu) => {
    expect(nomDossierApplication(nom)).toBe(attendu);
  });
});

describe('octets en Base64', () => {
  it.each([0, 1, 2, 3, 32767, 32768, 32769, 100_003])('%i octets, comme Buffer', (taille) => {
    const octets = Uint8Array.from({ length: taille }, (_, i) => (i * 7919) % 256);
    expect(octetsEnBase64(octets)).toBe(Buffer.from(octets).toString('base64'));
  });
  it('encode un texte en UTF-8', () => {
    expect(octetsEnBase64('été €')).toBe(Buffer.from('été €', 'utf8').toString('base64'));
  });
});
