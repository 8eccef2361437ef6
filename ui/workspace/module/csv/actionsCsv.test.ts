import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import { base } from '../../../store/base';
import { TAILLE_TRANCHE } from '../../../store/ecriture-tranches';
import { viderBase } from '../../../store/essai-base';
import { lireJournal } from '../../../store/journal';
import type { EcritureDistante } from '../../../core/contrat';
import type { ContexteEcriture } from '../ecriture';
import { annulerImport } from '../../../store/annulation-import';
import { enregistrerFiche } from '../../../store/fiches';
import { lireTombstones } from '../../../store/tombstones';
import { ecrireImportCsv, importerCsv, lireImportCsv } from './actionsCsv';
import { doublonsImport, lignesSelonChoix, type ChoixDoublons } from './doublonsImport';
import { ENTETE_DEMANDES as ENTETE, ligneDemande } from './essai-csv';

const demandes = moduleParId('module1');
const ctx: ContexteEcriture = { module: demandes, identifiant: 'amina', modeFormation: false };

const fichier = (texte: string) => new Blob([texte]);
const fiches = () => base().table(demandes.table).toArray();

beforeEach(viderBase);

describe('importerCsv', () => {
  it('contrôle tout avant d’écrire, écrit les lignes retenues et rend compte des autres', async () => {
    const avancement: [number, number][] = [];
    const lignes = Array.from({ length: TAILLE_TRANCHE + 200 }, (_, i) =>
      ligneDemande(`D-${i}`, 'Paris', i),
    );
    const bilan = await importerCsv(
      ctx,
      fichier(
        [
          ENTETE,
          ...lignes.slice(0, 2),
          ';;',
          ligneDemande('D-x', 'Rome', '0x10'),
          ...lignes.slice(2),
        ].join('\n'),
      ),
      (faites, total) => avancement.push([faites, total]),
    );
    expect(bilan).toMatchObject({
      ok: true,
      ecrites: TAILLE_TRANCHE + 200,
      message: `${TAILLE_TRANCHE + 200} ligne(s) importée(s) depuis le fichier CSV. 2 ligne(s) ignorée(s) : ligne 4 (ligne vide), ligne 5 (« Frais visa & centre » : « 0x10 » n'est pas un nombre).`,
    });
    const total = TAILLE_TRANCHE + 200;
    expect(avancement).toEqual([
      [0, total],
      [TAILLE_TRANCHE, total],
      [total, total],
    ]);
    expect(await fiches()).toHaveLength(TAILLE_TRANCHE + 200);
    const journal = await lireJournal();
    expect(journal).toHaveLength(TAILLE_TRANCHE + 200);
    expect(journal.every((e) => e.action === 'CREATION' && e.utilisateur === 'amina')).toBe(true);
  }, 60_000);

  it('tout ou rien : une panne du journal ne laisse aucune fiche', async () => {
    const panne = () => {
      throw new Error('disque plein');
    };
    base().journal.hook('creating').subscribe(panne);
    try {
      const bilan = await importerCsv(
        ctx,
        fichier(
          [ENTETE, ligneDemande('D-1', 'Paris', 1), ligneDemande('D-2', 'Lyon', 2)].join('\n'),
        ),
      );
      expect(bilan.ok).toBe(false);
      expect(bilan.ecrites).toBe(0);
      expect(bilan.message).toContain('Enregistrement non appliqué : ');
    } finally {
      base().journal.hook('creating').unsubscribe(panne);
    }
    expect(await fiches()).toEqual([]);
  });

  it('refuse un fichier sans ligne importable, sans rien écrire', async () => {
    const bilan = await importerCsv(
      ctx,
      fichier([ENTETE, ';;', ligneDemande('D-1', 'Paris', 'abc')].join('\n')),
    );
    expect(bilan).toEqual({
      ok: false,
      ecrites: 0,
      creees: [],
      message:
        "Aucune ligne du fichier CSV n'a été importée. 2 ligne(s) ignorée(s) : ligne 2 (ligne vide), ligne 3 (« Frais visa & centre » : « abc » n'est pas un nombre).",
    });
    expect(await fiches()).toEqual([]);
    expect(await lireJournal()).toEqual([]);
  });

  it('signale la lecture en Windows-1252 et garde les accents', async () => {
    // Windows-1252 : un octet par caractère latin, 0x92 pour l'apostrophe typographique.
    const texte = `${ENTETE}\r\n${ligneDemande('D-1', 'Cote d’Ivoire, Abidjan éé', 1)}`;
    const octets = Uint8Array.from([...texte].map((c) => (c === '’' ? 0x92 : c.charCodeAt(0))));
    const bilan = await importerCsv(ctx, new Blob([octets]));
    expect(bilan.message).toBe(
      '1 ligne(s) importée(s) depuis le fichier CSV. Fichier lu en Windows-1252 (il n’était pas en UTF-8).',
    );
    expect((await fiches())[0]?.destination_consulat).toMatch(/^Cote d.Ivoire, Abidjan éé$/);
  });

  it('sur un collaborateur, envoie les lignes une à une et compte celles acceptées', async () => {
    const envois: EcritureDistante[] = [];
    const collaborateur: ContexteEcriture = {
      ...ctx,
      envoyerEcriture: async (e) => {
        envois.push(e);
        return e.record?.code_dossier === 'D-2'
          ? { ok: false, message: 'refusée' }
          : { ok: true, message: '' };
      },
    };
    const bilan = await importerCsv(
      collaborateur,
      fichier([ENTETE, ...['1', '2', '3'].map((n) => ligneDemande(`D-${n}`, n, n))].join('\n')),
    );
    expect(bilan).toMatchObject({ ok: true, ecrites: 2 });
    expect(envois.map((e) => [e.type, e.record?.code_dossier])).toEqual([
      ['upsert', 'D-1'],
      ['upsert', 'D-2'],
      ['upsert', 'D-3'],
    ]);
    expect(await fiches()).toEqual([]);
  });
});

describe('codes déjà présents et annulation d’un import', () => {
  const fichierCodes = (...codes: string[]) =>
    fichier([ENTETE, ...codes.map((c) => ligneDemande(c, `Dest ${c}`, 100))].join('\n'));

  /** Import d'un fichier avec un choix pour les codes déjà présents. */
  async function importer(f: Blob, choix: ChoixDoublons) {
    const lecture = await lireImportCsv(demandes, f);
    if (!lecture.ok) throw new Error(lecture.message);
    const existantes = await fiches();
    const doublons = doublonsImport(demandes, lecture.valeurs, existantes);
    const lignes = lignesSelonChoix(demandes, lecture.valeurs, doublons, existantes, choix);
    return { doublons: doublons.size, bilan: await ecrireImportCsv(ctx, lignes, lecture.rapport) };
  }

  it.each([
    // choix, fiches stockées ensuite (code → destination)
    ['ignorer', { 'D-1': 'Dest D-1', 'D-2': 'Dest D-2', 'D-3': 'Dest D-3' }, 1],
    ['mettre_a_jour', { 'D-1': 'Dest D-1', 'D-2': 'Nouvelle D-2', 'D-3': 'Dest D-3' }, 1],
  ] as const)('%s', async (choix, attendu, creees) => {
    await importer(fichierCodes('D-1', 'D-2'), 'nouvelles');
    const fichier2 = fichier(
      [ENTETE, ligneDemande('D-2', 'Nouvelle D-2', 100), ligneDemande('D-3', 'Dest D-3', 100)].join(
        '\n',
      ),
    );
    const { doublons, bilan } = await importer(fichier2, choix);
    expect(doublons).toBe(1);
    expect(bilan.creees).toHaveLength(creees);
    const stockees = await fiches();
    expect(
      Object.fromEntries(stockees.map((f) => [f.code_dossier, f.destination_consulat])),
    ).toEqual(attendu);
  });

  it('importer comme nouvelles donne des codes neufs, tous différents', async () => {
    await importer(fichierCodes('D-1', 'D-2'), 'nouvelles');
    const { doublons } = await importer(fichierCodes('D-1', 'D-2', 'D-9'), 'nouvelles');
    expect(doublons).toBe(2);
    const codes = (await fiches()).map((f) => String(f.code_dossier));
    expect(codes).toHaveLength(5);
    expect(new Set(codes).size).toBe(5);
    expect(codes.filter((c) => /^DOS-\d{4}-\d{4}/.test(c))).toHaveLength(2);
  });

  it('« Annuler cet import » retire exactement ce qu’il a créé, en une fois, journalisé', async () => {
    await importer(fichierCodes('A-1'), 'nouvelles');
    const { bilan } = await importer(fichierCodes('A-1', 'B-1', 'B-2'), 'mettre_a_jour');
    expect(bilan.creees).toHaveLength(2);
    const annulation = await annulerImport(demandes.table, bilan.creees, 'amina');
    expect(annulation).toEqual({ ok: true, nb: 2 });
    // La fiche mise à jour par l'import reste : l'import ne l'a pas créée.
    expect((await fiches()).map((f) => f.code_dossier)).toEqual(['A-1']);
    const journal = await lireJournal();
    expect(journal.at(-1)).toMatchObject({
      action: 'SUPPRESSION_GROUPEE',
      details: 'annulation_import nb=2',
    });
    const pierres = await lireTombstones();
    expect(pierres.map((t) => t.id).sort()).toEqual(bilan.creees.map((c) => c.id).sort());
  });

  it('refuse d’annuler quand une fiche de l’import a changé depuis, sans rien retirer', async () => {
    const { bilan } = await importer(fichierCodes('C-1', 'C-2'), 'nouvelles');
    const [premiere] = await fiches();
    await enregistrerFiche(
      demandes.table,
      { ...premiere, statut: 'Visa accordé', op_uuid: undefined },
      'awa',
    );
    const annulation = await annulerImport(demandes.table, bilan.creees, 'amina');
    expect(annulation).toEqual({
      ok: false,
      message:
        "Annulation impossible : 1 fiche(s) de cet import ont été modifiées ou supprimées depuis. Rien n'a été retiré.",
    });
    expect(await fiches()).toHaveLength(2);
  });
});
