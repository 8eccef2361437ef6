/// <reference types="node" />
import 'fake-indexeddb/auto';
import { createCipheriv, createDecipheriv, pbkdf2Sync, randomBytes } from 'node:crypto';
import { beforeEach, describe, expect, it } from 'vitest';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { ecrireEnregistrements, ecrireValeur, lireTable, lireValeur } from '../store/tables';
import { fusionnerStructure } from '../core/structure';
import {
  chiffrerSauvegarde,
  contenuEnOctets,
  lireEnveloppe,
  partiesEnveloppe,
} from './chiffrement';
import { avecPanneApres, fiche, photographierBase } from './essai-sync';
import { lireDerniereSauvegarde, rappelSauvegarde } from './derniere-sauvegarde';
import {
  construireContenu,
  exporterSauvegarde,
  MESSAGE_RESTAURATION_REFUSEE,
  MESSAGES_NATURE,
  nomFichierSauvegarde,
  preparerRestauration,
  reconnaitreFichier,
  restaurerFichierSauvegarde,
} from './sauvegarde';

const PHRASE = 'Baobab-2026 été';
// PNG d'un pixel, signature comprise : la même règle que l'import d'image des paramètres.
const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const STRUCTURE = fusionnerStructure({ nomOrganisme: 'Visa Conseil', niveaux: ['Agence Sud'] });

/** Sauvegarde écrite par Node seul (OpenSSL) : PBKDF2 puis AES-256-GCM, étiquette à la suite. */
function sauvegardeNode(contenu: unknown, phrase: string, iterations: number): string {
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const cle = pbkdf2Sync(Buffer.from(phrase, 'utf8'), sel, iterations, 32, 'sha256');
  const chiffreur = createCipheriv('aes-256-gcm', cle, iv);
  const chiffre = Buffer.concat([
    chiffreur.update(JSON.stringify(contenu), 'utf8'),
    chiffreur.final(),
    chiffreur.getAuthTag(),
  ]);
  const enveloppe = {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel: [...sel],
    iv: [...iv],
    donnees: [...chiffre],
  };
  return JSON.stringify(enveloppe, null, 2);
}

function dechiffrerParNode(texte: string, phrase: string): unknown {
  const e = JSON.parse(texte);
  const cle = pbkdf2Sync(
    Buffer.from(phrase, 'utf8'),
    Buffer.from(e.sel),
    e.iterations,
    32,
    'sha256',
  );
  const donnees = Buffer.from(e.donnees);
  const dechiffreur = createDecipheriv('aes-256-gcm', cle, Buffer.from(e.iv));
  dechiffreur.setAuthTag(donnees.subarray(-16));
  const clair = Buffer.concat([dechiffreur.update(donnees.subarray(0, -16)), dechiffreur.final()]);
  return JSON.parse(clair.toString('utf8'));
}

async function remplirBase() {
  await ecrireEnregistrements('demandes_visa', [
    fiche('d1', 3, { code_dossier: 'DOS-1', montant_attendu: 85000 }),
    fiche('ex-module1-1', 1, { code_dossier: 'EX-1', est_exemple: true }),
    fiche('f1', 1, { code_dossier: 'FORM-1', est_formation: true }),
  ]);
  await ecrireEnregistrements('budget_visa', [fiche('b1', 2, { reference_mvt: 'MVT-1' })]);
  await ecrireValeur('parametres', 'structure', STRUCTURE);
  await ecrireValeur('meta', 'tombstones_sync', [
    { table: 'rdv_biometrie', id: 'r0', deleted_at: '2026-01-01T00:00:00.000Z', deleted_by: 'a' },
  ]);
  await ecrireEnregistrements('comptes', [
    { id: 'c1', identifiant: 'amina', role: 'proprietaire' },
  ]);
}

beforeEach(viderBase);

describe('sauvegarde chiffrée : contrôle croisé avec le chiffrement de Node', () => {
  it('une sauvegarde écrite par l’interface se déchiffre avec Node (600 000 itérations) et garde la forme exacte', async () => {
    await remplirBase();
    const contenu = await construireContenu(STRUCTURE, new Date('2026-03-01T10:00:00.000Z'));
    const texte = await new Blob(
      partiesEnveloppe(await chiffrerSauvegarde(contenu, PHRASE)),
    ).text();

    expect(texte).toBe(JSON.stringify(JSON.parse(texte), null, 2));
    const e = JSON.parse(texte);
    expect(Object.keys(e)).toEqual([
      'version',
      'algorithme',
      'kdf',
      'iterations',
      'sel',
      'iv',
      'donnees',
    ]);
    expect([e.version, e.algorithme, e.kdf, e.iterations]).toEqual([
      1,
      'AES-256-GCM',
      'PBKDF2-SHA-256',
      600000,
    ]);
    expect([e.sel.length, e.iv.length]).toEqual([16, 12]);

    const clair = dechiffrerParNode(texte, PHRASE) as Record<string, unknown>;
    expect(Object.keys(clair)).toEqual([
      'application',
      'exporte_le',
      'structure',
      'demandes_visa',
      'pieces_antirefus',
      'rdv_biometrie',
      'depart_logistique',
      'budget_visa',
    ]);
    expect(clair.application).toBe('com.tolvex.orsenne');
    expect(clair.exporte_le).toBe('2026-03-01T10:00:00.000Z');
    expect(clair.structure).toEqual(STRUCTURE);
    // Exemples et fiches de formation voyagent aussi.
    expect(clair.demandes_visa).toEqual(await lireTable('demandes_visa'));
    expect((clair.demandes_visa as unknown[]).length).toBe(3);
    expect(nomFichierSauvegarde(1772359200000)).toBe('krn-sauvegarde-1772359200000.tolvex.json');
  });

  it('deux exports des mêmes données diffèrent par le sel, l’IV et les données ; une phrase courte est refusée', async () => {
    const a = await chiffrerSauvegarde({ x: 1 }, PHRASE, 1000);
    const b = await chiffrerSauvegarde({ x: 1 }, PHRASE, 1000);
    expect(a.sel).not.toEqual(b.sel);
    expect(a.iv).not.toEqual(b.iv);
    expect(a.donnees).not.toEqual(b.donnees);
    await expect(chiffrerSauvegarde({ x: 1 }, 'abcde')).rejects.toThrow(
      'La phrase de sauvegarde doit contenir au moins 6 caractères.',
    );
  });

  it('une sauvegarde écrite par Node est restaurée : tables présentes remplacées, absentes intactes, journal et message', async () => {
    await remplirBase();
    await ecrireEnregistrements('pieces_antirefus', [fiche('p-local', 1)]);
    const contenu = {
      application: 'com.tolvex.orsenne',
      exporte_le: '2026-02-01T00:00:00.000Z',
      structure: {
        nomOrganisme: 'Agence Restaurée',
        logoDataUrl: PNG,
      },
      demandes_visa: [
        fiche('d9', 7, { code_dossier: 'DOS-9' }),
        fiche('f9', 1, { est_formation: true }),
      ],
      pieces_antirefus: [],
      rdv_biometrie: [fiche('r1', 1)],
      depart_logistique: [fiche('l1', 2)],
      // budget_visa absent : la table reste telle quelle.
    };
    const r = await restaurerFichierSauvegarde(
      sauvegardeNode(contenu, PHRASE, 600_000),
      PHRASE,
      'amina',
    );
    expect(r).toMatchObject({
      ok: true,
      message: 'Sauvegarde restaurée : 4 module(s), 4 fiche(s).',
    });
    expect(await lireTable('demandes_visa')).toEqual(contenu.demandes_visa);
    expect(await lireTable('pieces_antirefus')).toEqual([]);
    expect(await lireTable('budget_visa')).toEqual([fiche('b1', 2, { reference_mvt: 'MVT-1' })]);
    expect(await lireValeur('parametres', 'structure')).toEqual(contenu.structure);
    expect(await lireValeur('meta', 'tombstones_sync')).toHaveLength(1);
    const derniere = (await lireJournal()).at(-1);
    expect(derniere).toMatchObject({
      utilisateur: 'amina',
      action: 'RESTAURATION_SAUVEGARDE',
      cible: 'base_locale',
      details: 'tables=4;lignes=4',
    });
  });
});

describe('restauration refusée ou en échec : rien ne change', () => {
  const contenuValide = () => ({
    application: 'com.tolvex.orsenne',
    structure: { nomOrganisme: 'Autre' },
    demandes_visa: [fiche('n1', 1), fiche('n2', 1)],
    pieces_antirefus: [fiche('n3', 1)],
    rdv_biometrie: [fiche('n4', 1), fiche('n5', 1), fiche('n6', 1)],
  });
  const alterer = (texte: string) => {
    const e = JSON.parse(texte);
    e.donnees[5] = (e.donnees[5] + 1) % 256;
    return JSON.stringify(e, null, 2);
  };

  it.each([
    [
      'phrase fausse d’une lettre',
      () => sauvegardeNode(contenuValide(), PHRASE, 1000),
      'Baobab-2026 étè',
      MESSAGE_RESTAURATION_REFUSEE,
    ],
    [
      'un octet de donnees changé',
      () => alterer(sauvegardeNode(contenuValide(), PHRASE, 1000)),
      PHRASE,
      MESSAGE_RESTAURATION_REFUSEE,
    ],
    ['fichier qui n’est pas du JSON', () => 'pas du json', PHRASE, MESSAGE_RESTAURATION_REFUSEE],
    [
      'fiche sans identifiant texte',
      () =>
        sauvegardeNode(
          { ...contenuValide(), rdv_biometrie: [fiche('n4', 1), { id: 12 }] },
          PHRASE,
          1000,
        ),
      PHRASE,
      "Fichier de sauvegarde refusé (table « rdv_biometrie », élément 2 : identifiant texte absent) : rien n'a été modifié.",
    ],
    [
      'version négative',
      () =>
        sauvegardeNode({ ...contenuValide(), pieces_antirefus: [fiche('n3', -1)] }, PHRASE, 1000),
      PHRASE,
      "Fichier de sauvegarde refusé (table « pieces_antirefus », élément 1 (fiche « n3 ») : version_enregistrement invalide) : rien n'a été modifié.",
    ],
    [
      'image des paramètres non admise',
      () =>
        sauvegardeNode(
          {
            ...contenuValide(),
            structure: { cachetDataUrl: 'data:image/svg+xml;base64,PHN2Zz4=' },
          },
          PHRASE,
          1000,
        ),
      PHRASE,
      "Fichier de sauvegarde refusé (image « cachetDataUrl » des paramètres non admise : PNG, JPEG ou WebP attendu) : rien n'a été modifié.",
    ],
    [
      'image annoncée PNG dont les octets sont un GIF',
      () =>
        sauvegardeNode(
          {
            ...contenuValide(),
            structure: {
              logoDataUrl: `data:image/png;base64,${Buffer.from('GIF89a-pas-un-png-du-tout').toString('base64')}`,
            },
          },
          PHRASE,
          1000,
        ),
      PHRASE,
      "Fichier de sauvegarde refusé (image « logoDataUrl » des paramètres non admise : PNG, JPEG ou WebP attendu) : rien n'a été modifié.",
    ],
  ])('%s', async (_cas, fichier, phrase, message) => {
    await remplirBase();
    const avant = await photographierBase();
    expect(await restaurerFichierSauvegarde(fichier(), phrase, 'amina')).toEqual({
      ok: false,
      message,
    });
    expect(await photographierBase()).toEqual(avant);
  });

  it('une panne du magasin au milieu de la restauration laisse tables, paramètres, pierres et journal intacts', async () => {
    await remplirBase();
    const avant = await photographierBase();
    const texte = sauvegardeNode(contenuValide(), PHRASE, 1000);
    // Les deux premières tables sont déjà vidées et remplies quand la troisième refuse sa 2e fiche.
    const r = await avecPanneApres('rdv_biometrie', 1, () =>
      restaurerFichierSauvegarde(texte, PHRASE, 'amina'),
    );
    expect(r.ok).toBe(false);
    expect(r.message).toBe(
      "Restauration non appliquée, aucune donnée n'a été modifiée : disque plein",
    );
    expect(await photographierBase()).toEqual(avant);
  });
});

describe('sauvegarde écrite en parties', () => {
  it('parties de 7 octets de chiffré : mises bout à bout, c’est l’enveloppe exacte, que Node déchiffre et que le lecteur d’octets relit', async () => {
    const contenu = {
      application: 'com.tolvex.orsenne',
      vide: undefined,
      structure: { nomOrganisme: 'Agence « Été » 🌍' },
      demandes_visa: [fiche('d1', 1, { note: 'x'.repeat(300) }), fiche('d2', 2)],
      budget_visa: [],
    };
    // Même octets que JSON.stringify, sans texte de la taille du contenu.
    expect(new TextDecoder().decode(contenuEnOctets(contenu))).toBe(JSON.stringify(contenu));
    const enveloppe = await chiffrerSauvegarde(contenu, PHRASE, 1000);
    const parties = partiesEnveloppe(enveloppe, 7);
    // 7 octets de chiffré au plus par partie : « ,\n    255 » × 7.
    expect(Math.max(...parties.slice(1).map((p) => p.length))).toBeLessThanOrEqual(7 * 10);
    expect(parties.length).toBeGreaterThan(enveloppe.donnees.length / 7);
    const texte = await new Blob(parties).text();
    expect(texte).toBe(
      JSON.stringify(
        {
          ...enveloppe,
          sel: [...enveloppe.sel],
          iv: [...enveloppe.iv],
          donnees: [...enveloppe.donnees],
        },
        null,
        2,
      ),
    );
    expect(dechiffrerParNode(texte, PHRASE)).toEqual(JSON.parse(JSON.stringify(contenu)));
    // Le lecteur d'octets admet toute mise en forme JSON (compacte, membres en plus, autre ordre).
    const compact = JSON.stringify({ autre: { a: [1, '}'] }, ...JSON.parse(texte) });
    expect(lireEnveloppe(new TextEncoder().encode(compact))).toEqual(enveloppe);
  });

  it.each([
    ['liste d’octets avec 256', '{"sel":[256],"iv":[1],"donnees":[1]}'],
    ['octet négatif', '{"sel":[-1],"iv":[1],"donnees":[1]}'],
    ['donnees absent', '{"sel":[1],"iv":[1]}'],
    ['contenu après l’objet', '{"sel":[1],"iv":[1],"donnees":[1]} x'],
    ['objet non terminé', '{"sel":[1],"iv":[1],"donnees":[1'],
  ])('lecteur d’octets : %s refusé', (_cas, texte) => {
    expect(() => lireEnveloppe(new TextEncoder().encode(texte))).toThrow();
  });
});

describe('avant la phrase, avant d’écrire', () => {
  const octets = (t: string | number[]) =>
    typeof t === 'string' ? new TextEncoder().encode(t) : new Uint8Array(t);
  it.each([
    ['une sauvegarde', octets('{\n  "version": 1,\n  "algorithme": "AES-256-GCM"'), 'sauvegarde'],
    ['un paquet', octets('{\n  "version_format": 1,\n  "tables": {}'), 'paquet'],
    ['un PDF', octets('%PDF-1.7\n'), 'pdf'],
    ['un PNG', octets([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]), 'image'],
    ['un autre JSON', octets('{"a": 1}'), 'autre'],
  ] as const)('reconnaît %s', (_cas, contenu, nature) => {
    expect(reconnaitreFichier(contenu)).toBe(nature);
  });

  it('un nombre d’itérations démesuré est refusé sans dériver de clé', async () => {
    const texte = sauvegardeNode({ demandes_visa: [] }, PHRASE, 1000).replace(
      '"iterations": 1000',
      '"iterations": 2000000000',
    );
    expect(await preparerRestauration(texte, PHRASE)).toEqual({
      ok: false,
      message:
        "Fichier de sauvegarde refusé (nombre d'itérations 2 000 000 000 hors des bornes admises (1 000 à 10 000 000)) : rien n'a été modifié.",
    });
    expect(MESSAGES_NATURE.paquet).toContain('paquet de synchronisation');
  });

  it('des paramètres mal typés reprennent leur valeur par défaut, et le message les nomme', async () => {
    await remplirBase();
    const contenu = {
      exporte_le: '2026-02-01T09:30:00.000Z',
      structure: {
        nomOrganisme: 'Agence Nord',
        niveaux: 'pas une liste',
        devise: { code: 'EUR' },
        signataireFonction: 7,
        afficherLogo: 'oui',
        villeSignature: 'Pointe-Noire',
      },
      demandes_visa: [fiche('d9', 1)],
      budget_visa: [fiche('b9', 1), fiche('b8', 1)],
    };
    const texte = sauvegardeNode(contenu, PHRASE, 1000);
    const preparee = await preparerRestauration(texte, PHRASE);
    expect(preparee.ok && preparee.resume).toEqual({
      exporteLe: '2026-02-01T09:30:00.000Z',
      organisation: 'Agence Nord',
      modules: [
        { nom: expect.any(String), fiches: 1 },
        { nom: expect.any(String), fiches: 2 },
      ],
    });
    const r = await restaurerFichierSauvegarde(texte, PHRASE, 'amina');
    expect(r.ok && r.message).toBe(
      'Sauvegarde restaurée : 2 module(s), 3 fiche(s). Paramètres mal typés remis par défaut : niveaux, devise, signataireFonction, afficherLogo.',
    );
    expect(await lireValeur('parametres', 'structure')).toEqual({
      nomOrganisme: 'Agence Nord',
      niveaux: [],
      devise: 'FCFA',
      signataireFonction: 'Le Responsable',
      afficherLogo: false,
      villeSignature: 'Pointe-Noire',
    });
  });
});

describe('dernière sauvegarde et rappel', () => {
  it('un export est journalisé (chemin, octets, fiches) et nourrit le rappel', async () => {
    await remplirBase();
    expect(await lireDerniereSauvegarde()).toBeNull();
    let ecrites = 0;
    const r = await exporterSauvegarde(PHRASE, STRUCTURE, {
      auteur: 'amina',
      instant: new Date('2026-03-01T10:00:00.000Z'),
      ecrire: async (nom, parties) => {
        ecrites = parties.reduce((n, p) => n + p.length, 0);
        return { ok: true, chemin: `/cle-usb/${nom}`, message: '' };
      },
    });
    expect(r.ok).toBe(true);
    const derniere = await lireDerniereSauvegarde();
    expect(derniere).toMatchObject({
      chemin: '/cle-usb/krn-sauvegarde-1772359200000.tolvex.json',
      octets: ecrites,
    });
    expect((await lireJournal()).at(-1)?.details).toBe(`octets=${ecrites};lignes=4`);
    const le = (iso: string) => ({ horodatage: iso, chemin: 'x' });
    const maintenant = new Date('2026-03-09T12:00:00.000Z');
    expect(
      [
        null,
        le('2026-03-09T08:00:00.000Z'),
        le('2026-03-08T08:00:00.000Z'),
        le('2026-03-02T08:00:00.000Z'),
        le('2026-03-01T08:00:00.000Z'),
      ].map((d) => rappelSauvegarde(d, maintenant)),
    ).toEqual([
      { texte: 'Aucune sauvegarde enregistrée à ce jour', alerte: true },
      { texte: "Dernière sauvegarde aujourd'hui", alerte: false },
      { texte: 'Dernière sauvegarde il y a 1 jour', alerte: false },
      { texte: 'Dernière sauvegarde il y a 7 jours', alerte: false },
      { texte: 'Dernière sauvegarde il y a 8 jours', alerte: true },
    ]);
  });
});
