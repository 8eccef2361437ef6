import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { ValeursFiche } from '../core/types';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import { ecrireEnregistrements, ecrireValeur, lireTable } from '../store/tables';
import { lireTombstones, MAX_TOMBSTONES } from '../store/tombstones';
import { avecPanneApres, fiche, photographierBase } from './essai-sync';
import { fusionnerTable } from './fusion';
import { supprimerFiches } from '../store/fiches';
import {
  construirePaquet,
  importerPaquet,
  MAX_TOMBSTONES_PAQUET,
  MESSAGE_SAUVEGARDE_PRISE_POUR_PAQUET,
  nomFichierPaquet,
  refusTaillePaquet,
  TAILLE_MAX_PAQUET,
} from './paquet-sync';
import { resoudreConflitLocal } from './resolution';

const T = 'demandes_visa';

describe('règle de fusion', () => {
  const v4 = fiche('a', 4, { code_dossier: 'X', montant_attendu: 10 });
  it.each<[string, ValeursFiche[], ValeursFiche[], 'ajout' | 'remplacement' | 'conflit' | 'rien']>([
    ['fiche inconnue localement', [], [v4], 'ajout'],
    ['version reçue 5 sur locale 3', [fiche('a', 3)], [fiche('a', 5)], 'remplacement'],
    ['version reçue 3 sur locale 5', [fiche('a', 5)], [fiche('a', 3)], 'rien'],
    [
      'même version, seuls modifie_le et op_uuid diffèrent',
      [v4],
      [{ ...v4, modifie_le: '2027-01-01T00:00:00.000Z', op_uuid: 'autre' }],
      'rien',
    ],
    ['même version, un champ diffère', [v4], [{ ...v4, montant_attendu: 11 }], 'conflit'],
    [
      'même version, mêmes valeurs dans un autre ordre',
      [v4],
      [{ montant_attendu: 10, ...v4 }],
      'conflit',
    ],
    [
      'même version, op_uuid absent d’un côté : ajouté vide en fin, l’ordre diffère',
      [v4],
      [Object.fromEntries(Object.entries(v4).filter(([k]) => k !== 'op_uuid'))],
      'conflit',
    ],
    [
      'version reçue absente sur fiche locale',
      [fiche('a', 1)],
      [{ id: 'a', code_dossier: 'Y' }],
      'rien',
    ],
    ['version reçue 2 sur locale sans version', [{ id: 'a' }], [fiche('a', 2)], 'remplacement'],
  ])('%s', (_cas, locales, entrantes, attendu) => {
    const r = fusionnerTable(locales, entrantes, T);
    const obtenu =
      r.ajouts.length > 0
        ? 'ajout'
        : r.remplacements.length > 0
          ? 'remplacement'
          : r.conflits.length > 0
            ? 'conflit'
            : 'rien';
    expect(obtenu).toBe(attendu);
    // Les fiches reçues passent telles quelles, même objet, sans version incrémentée.
    expect([...r.ajouts, ...r.remplacements].every((f) => entrantes.includes(f))).toBe(true);
    if (attendu === 'conflit')
      expect(r.conflits[0]).toEqual({
        table: T,
        id: 'a',
        local: locales[0],
        distant: entrantes[0],
        source: 'paquet',
      });
  });
});

const pierre = (table: string, id: string) => ({
  table,
  id,
  deleted_at: '2026-02-01T00:00:00.000Z',
  deleted_by: 'yann',
});

async function remplir() {
  await ecrireEnregistrements(T, [
    fiche('d1', 3),
    fiche('d2', 2),
    fiche('f1', 1, { est_formation: true }),
  ]);
  await ecrireEnregistrements('budget_visa', [fiche('b1', 1), fiche('b2', 1)]);
  await ecrireValeur('meta', 'tombstones_sync', [pierre('rdv_biometrie', 'r0')]);
}

function paquet(tables: Record<string, unknown>, tombstones: unknown[] = []): string {
  return JSON.stringify(
    { version_format: 1, appareil_emetteur: 'x', genere_le: '', tables, tombstones },
    null,
    2,
  );
}

beforeEach(viderBase);

describe('paquets de synchronisation', () => {
  it('exporte sans les fiches de formation, avec les pierres ; réimporter son propre paquet ne change rien', async () => {
    await remplir();
    const p = await construirePaquet(new Date('2026-03-01T00:00:00.000Z'));
    expect(Object.keys(p)).toEqual([
      'version_format',
      'appareil_emetteur',
      'organisation',
      'genere_le',
      'tables',
      'tombstones',
    ]);
    const tables = p.tables as Record<string, ValeursFiche[]>;
    expect(Object.keys(tables)).toEqual([
      'demandes_visa',
      'pieces_antirefus',
      'rdv_biometrie',
      'depart_logistique',
      'budget_visa',
    ]);
    expect(tables[T]!.map((f) => f.id)).toEqual(['d1', 'd2']);
    expect(p.tombstones).toEqual([pierre('rdv_biometrie', 'r0')]);
    expect(nomFichierPaquet(1772323200000)).toBe('sync-krn-1772323200000.json');

    const avant = await photographierBase();
    const r = await importerPaquet(JSON.stringify(p, null, 2), 'amina');
    expect(r).toMatchObject({
      ok: true,
      message:
        'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
      conflits: [],
    });
    expect(await photographierBase()).toEqual(avant);
  });

  it('pierres d’abord, puis ajouts, remplacements et conflits ; une fiche supprimée ici depuis sa dernière modification ne revient pas', async () => {
    await remplir();
    await ecrireValeur('meta', 'tombstones_sync', [pierre(T, 'd9'), pierre('rdv_biometrie', 'r0')]);
    const texte = paquet(
      {
        [T]: [
          fiche('d1', 5, { code_dossier: 'NOUVEAU' }), // remplace la v3
          fiche('d2', 2, { code_dossier: 'DIVERGE' }), // conflit à v2
          fiche('d9', 1), // supprimée ici après cette version : la suppression la couvre
          fiche('b1', 1), // supprimée par la pierre reçue puis rajoutée (paquet d'un autre programme)
        ],
        table_inconnue: [fiche('z', 1)],
      },
      [pierre('budget_visa', 'b1'), pierre('budget_visa', 'b2'), pierre('inconnue', 'q')],
    );
    const r = await importerPaquet(texte, 'amina');
    expect(r.ok && r.message).toBe(
      'Synchronisation : 1 ajouté(s), 1 mis à jour, 2 supprimé(s), 1 conflit(s) à arbitrer.',
    );
    expect(r.ok && r.conflits.map((c) => [c.table, c.id, c.source])).toEqual([[T, 'd2', 'paquet']]);
    expect(
      (await lireTable(T)).map((f) => [f.id, f.version_enregistrement, f.code_dossier]),
    ).toEqual([
      ['b1', 1, undefined],
      ['d1', 5, 'NOUVEAU'],
      ['d2', 2, undefined],
      ['f1', 1, undefined],
    ]);
    expect(await lireTable('budget_visa')).toEqual([]);
    expect((await lireTombstones()).map((t) => `${t.table}|${t.id}`)).toEqual([
      `${T}|d9`,
      'rdv_biometrie|r0',
      'budget_visa|b1',
      'budget_visa|b2',
      'inconnue|q',
    ]);
    expect((await lireJournal()).map((e) => [e.action, e.cible, e.details])).toEqual([
      ['SYNC_TOMBSTONES', 'sync_locale', 'nb=2'],
    ]);
  });

  it.each([
    ['texte qui n’est pas du JSON', 'pas du json', 'Fichier de synchronisation invalide.'],
    ['valeur JSON qui n’est pas un objet', '[1, 2]', 'Fichier de synchronisation invalide.'],
    [
      'fiche sans identifiant texte, après des pierres valides',
      paquet({ [T]: [fiche('n1', 1), null] }, [pierre('budget_visa', 'b1')]),
      "Fichier de synchronisation invalide. Table « demandes_visa », élément 2 : ce n'est pas une fiche ; rien n'a été modifié.",
    ],
  ])('refus : %s, sans rien écrire', async (_cas, texte, message) => {
    await remplir();
    const avant = await photographierBase();
    expect(await importerPaquet(texte, 'amina')).toEqual({ ok: false, message });
    expect(await photographierBase()).toEqual(avant);
  });

  it('une panne du magasin au milieu de l’import laisse tables, pierres et journal intacts', async () => {
    await remplir();
    const avant = await photographierBase();
    const texte = paquet(
      {
        [T]: [fiche('n1', 1), fiche('d1', 9)],
        budget_visa: [fiche('n2', 1), fiche('n3', 1)],
      },
      [pierre(T, 'd2'), pierre('pieces_antirefus', 'p1')],
    );
    // Pierres appliquées (suppression, liste, journal) et première table écrite avant la panne.
    const r = await avecPanneApres('budget_visa', 1, () => importerPaquet(texte, 'amina'));
    expect(r).toEqual({
      ok: false,
      message: "Synchronisation non appliquée, aucune donnée n'a été modifiée : disque plein",
    });
    expect(await photographierBase()).toEqual(avant);
  });
});

describe('suppression contre modification plus récente', () => {
  const pierreV = (id: string, version?: number, deleted_at = '2026-01-05T00:00:00.000Z') => ({
    table: T,
    id,
    deleted_at,
    deleted_by: 'poste-a',
    ...(version !== undefined && { version_enregistrement: version }),
  });
  type Cas = [
    string,
    { fiches: ValeursFiche[]; pierres: unknown[] },
    { fiches: ValeursFiche[]; pierres: unknown[] },
    { supprimes: number; ajoutes: number; conflit?: 'local' | 'distant'; restante?: number },
  ];
  it.each<Cas>([
    [
      'pierre reçue v1, fiche modifiée ici en v2 : conflit, rien de supprimé',
      { fiches: [fiche('k', 2)], pierres: [] },
      { fiches: [], pierres: [pierreV('k', 1)] },
      { supprimes: 0, ajoutes: 0, conflit: 'distant', restante: 2 },
    ],
    [
      'pierre reçue de la version tenue ici : supprimée',
      { fiches: [fiche('k', 2)], pierres: [] },
      { fiches: [], pierres: [pierreV('k', 2)] },
      { supprimes: 1, ajoutes: 0 },
    ],
    [
      'pierre reçue sans version, fiche modifiée après l’instant de suppression : conflit',
      { fiches: [fiche('k', 7)], pierres: [] },
      { fiches: [], pierres: [pierreV('k')] },
      { supprimes: 0, ajoutes: 0, conflit: 'distant', restante: 7 },
    ],
    [
      'pierre reçue sans version, fiche modifiée avant : supprimée',
      { fiches: [fiche('k', 3)], pierres: [] },
      { fiches: [], pierres: [pierreV('k')] },
      { supprimes: 1, ajoutes: 0 },
    ],
    [
      'supprimée ici en v1, reçue modifiée en v2 : conflit, rien d’ajouté',
      { fiches: [], pierres: [pierreV('k', 1)] },
      { fiches: [fiche('k', 2)], pierres: [] },
      { supprimes: 0, ajoutes: 0, conflit: 'local' },
    ],
    [
      'supprimée ici en v2, reçue en v2 (l’autre poste n’a pas encore la suppression) : rien, pas d’aller-retour',
      { fiches: [], pierres: [pierreV('k', 2)] },
      { fiches: [fiche('k', 2)], pierres: [] },
      { supprimes: 0, ajoutes: 0 },
    ],
  ])('%s', async (_cas, ici, recu, attendu) => {
    await ecrireEnregistrements(T, ici.fiches);
    await ecrireValeur('meta', 'tombstones_sync', ici.pierres);
    const r = await importerPaquet(paquet({ [T]: recu.fiches }, recu.pierres), 'amina');
    if (!r.ok) throw new Error(r.message);
    expect([r.supprimes, r.ajoutes]).toEqual([attendu.supprimes, attendu.ajoutes]);
    expect(r.conflits.map((c) => c.suppression?.cote)).toEqual(
      attendu.conflit ? [attendu.conflit] : [],
    );
    expect((await lireTable(T)).map((f) => f.version_enregistrement)).toEqual(
      attendu.restante ? [attendu.restante] : [],
    );
    // Une pierre contestée n'entre pas dans la liste : elle ne voyagera pas plus loin.
    if (attendu.conflit === 'distant') expect(await lireTombstones()).toEqual([]);
  });

  it('aller-retour entre deux postes : garder la version modifiée puis la supprimer converge sans ping-pong', async () => {
    // Poste B : tient k en v2 ; le paquet de A la supprime en v1.
    await ecrireEnregistrements(T, [fiche('k', 2, { code_dossier: 'B' })]);
    const r = await importerPaquet(paquet({ [T]: [] }, [pierreV('k', 1)]), 'amina');
    if (!r.ok) throw new Error(r.message);
    const [conflit] = r.conflits;
    expect(await resoudreConflitLocal(conflit!, 'local', 'amina')).toMatchObject({ ok: true });
    expect(await lireTable(T)).toMatchObject([{ id: 'k', version_enregistrement: 3 }]);

    // Le même paquet relu : toujours le même conflit, jamais une suppression silencieuse.
    const relu = await importerPaquet(paquet({ [T]: [] }, [pierreV('k', 1)]), 'amina');
    expect(relu.ok && [relu.supprimes, relu.conflits.length]).toEqual([0, 1]);

    // Cette fois « Supprimer » : la pierre couvre la v3, que l'autre poste effacera sans conflit.
    expect(
      await resoudreConflitLocal(relu.ok ? relu.conflits[0]! : conflit!, 'distant', 'amina'),
    ).toEqual({
      ok: true,
      message: 'Conflit résolu sur k (suppression confirmée).',
    });
    expect(await lireTable(T)).toEqual([]);
    const [pierreNotee] = await lireTombstones();
    expect(pierreNotee).toMatchObject({ id: 'k', version_enregistrement: 3, deleted_by: 'amina' });
    const exporte = await construirePaquet(new Date());
    expect(exporte.tombstones).toEqual([
      {
        table: T,
        id: 'k',
        deleted_at: pierreNotee!.deleted_at,
        deleted_by: 'amina',
        version_enregistrement: 3,
      },
    ]);
    // Le poste qui avait gardé la v3 reçoit la suppression : elle s'applique.
    await viderBase();
    await ecrireEnregistrements(T, [fiche('k', 3)]);
    const r2 = await importerPaquet(JSON.stringify(exporte), 'yann');
    expect(r2.ok && [r2.supprimes, r2.conflits.length]).toEqual([1, 0]);
    expect((await lireJournal()).map((e) => e.action)).toEqual(['SYNC_TOMBSTONES']);
  });
});

describe('paquets hostiles ou qui n’en sont pas', () => {
  const flot = (n: number) =>
    Array.from({ length: n }, (_, i) => pierre('budget_visa', `faux-${i}`));
  it.each([
    [
      'version au-delà du plus grand entier exact',
      paquet({ [T]: [fiche('d1', 1), { ...fiche('pirate', 1), version_enregistrement: 1e308 }] }),
      "Fichier de synchronisation invalide. Table « demandes_visa », élément 2 (fiche « pirate ») : version_enregistrement 1e+308 au-delà de 9007199254740991 ; rien n'a été modifié.",
    ],
    [
      'pierre portant une version hostile',
      paquet({}, [{ ...pierre(T, 'd1'), version_enregistrement: 2 ** 60 }]),
      "Fichier de synchronisation invalide. Suppression 1 (fiche « d1 ») : version_enregistrement 1152921504606847000 au-delà de 9007199254740991 ; rien n'a été modifié.",
    ],
    [
      'plus de suppressions que la limite par paquet',
      paquet({}, flot(MAX_TOMBSTONES_PAQUET + 1)),
      "Paquet refusé : il porte 100 001 suppressions, au-delà de la limite de 100 000 par paquet ; rien n'a été modifié.",
    ],
    [
      'une sauvegarde chiffrée choisie par erreur',
      JSON.stringify({ version: 1, sel: [1], iv: [2], donnees: [3] }),
      MESSAGE_SAUVEGARDE_PRISE_POUR_PAQUET,
    ],
    [
      '« tables » mal formé',
      JSON.stringify({ version_format: 1, tables: [], tombstones: [] }),
      "Fichier de synchronisation invalide. Ce n'est pas un paquet de synchronisation (« tables » ou « tombstones » absent ou mal formé) ; rien n'a été modifié.",
    ],
    [
      'table de module qui n’est pas une liste',
      paquet({ [T]: { d1: fiche('d1', 9) } }),
      "Fichier de synchronisation invalide. Table « demandes_visa » : liste attendue ; rien n'a été modifié.",
    ],
  ])('refus : %s, sans rien écrire', async (_cas, texte, message) => {
    await remplir();
    const avant = await photographierBase();
    expect(await importerPaquet(texte, 'amina')).toEqual({ ok: false, message });
    expect(await photographierBase()).toEqual(avant);
  });

  it('2 000 fausses suppressions reçues ne chassent pas une vraie suppression de ce poste', async () => {
    await ecrireEnregistrements(T, [fiche('vraie', 1)]);
    await supprimerFiches(T, ['vraie'], 'amina');
    const r = await importerPaquet(paquet({}, flot(2 * MAX_TOMBSTONES)), 'amina');
    expect(r.ok && r.supprimes).toBe(0);
    const pierres = await lireTombstones();
    expect(pierres.find((p) => p.id === 'vraie')).toMatchObject({ conservee: true });
    // La fiche revient d'un vieux poste : la suppression la couvre toujours.
    const retour = await importerPaquet(paquet({ [T]: [fiche('vraie', 1)] }), 'amina');
    expect(retour.ok && retour.ajoutes).toBe(0);
    expect(refusTaillePaquet(TAILLE_MAX_PAQUET)).toBeUndefined();
    expect(refusTaillePaquet(54 * 1024 * 1024 * 4)).toBe(
      "Fichier trop volumineux pour un paquet de synchronisation (216 Mo, au plus 200 Mo) : rien n'a été lu.",
    );
  });
});
