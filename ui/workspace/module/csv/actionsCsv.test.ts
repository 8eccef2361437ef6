import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { moduleParId } from '../../../core/catalogue';
import { base } from '../../../store/base';
import { TAILLE_TRANCHE } from '../../../store/ecriture-tranches';
import { viderBase } from '../../../store/essai-base';
import { lireJournal } from '../../../store/journal';
import type { EcritureDistante } from '../../../core/contrat';
import type { ContexteEcriture } from '../ecriture';
import { importerCsv } from './actionsCsv';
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
    expect(bilan).toEqual({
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
