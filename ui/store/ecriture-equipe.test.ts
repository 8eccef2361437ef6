// Table des cas du contrat d'écriture d'équipe, la même que celle des essais du serveur Wi-Fi
// (host/tests) : ici contre l'application des écritures tirées au magasin du principal.
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import contrat from '../core/regles-ecriture.cas.json';
import type { ValeursFiche } from '../core/types';
import { appliquerEcritureEquipe } from './ecriture-equipe';
import { viderBase } from './essai-base';
import { lireHistoriqueFiche } from './historique';
import { lireJournal } from './journal';
import { ecrireEnregistrement, lireEnregistrement } from './tables';
import { lireTombstones } from './tombstones';

interface Cas {
  nom: string;
  role: string | null;
  ecriture: { type: string; table: string; id?: string; record?: ValeursFiche };
  statut: number;
  erreur?: string;
  champ?: string;
  est_exemple?: boolean;
}

/** Identifiant du compte qui écrit : un compte par rôle, même convention que côté serveur. */
function identifiantDuRole(role: string | null): string {
  return `compte-${role ?? 'sans-role'}`;
}

beforeEach(async () => {
  await viderBase();
  for (const cas of contrat.cas as Cas[]) {
    await ecrireEnregistrement('comptes', {
      id: identifiantDuRole(cas.role),
      identifiant: identifiantDuRole(cas.role),
      ...(cas.role === null ? {} : { role: cas.role }),
    });
  }
  for (const [table, fiches] of Object.entries(contrat.stockees))
    for (const f of fiches) await ecrireEnregistrement(table, f);
});

// Le 409 tient à la version de départ, que seul le serveur reçoit.
const casDuMagasin = (contrat.cas as Cas[]).filter((c) => c.statut !== 409);

describe('contrat des écritures d’équipe appliqué au magasin', () => {
  it.each(casDuMagasin.map((c) => [c.nom, c] as const))('%s', async (_nom, cas) => {
    const { type, table, id, record } = cas.ecriture;
    const issue = await appliquerEcritureEquipe({
      type,
      table,
      ...(id === undefined ? {} : { id }),
      ...(record === undefined ? {} : { record }),
      utilisateur: identifiantDuRole(cas.role),
    });
    if (cas.statut !== 200) {
      expect(issue).toEqual({
        ok: false,
        refus: true,
        message: cas.erreur,
        ...(cas.champ ? { champ: cas.champ } : {}),
      });
      // Un refus n'écrit rien : ni journal, ni pierre tombale.
      expect(await lireJournal()).toEqual([]);
      expect(await lireTombstones()).toEqual([]);
      return;
    }
    expect(issue).toEqual({ ok: true });
    const cible = id ?? (record?.id as string);
    const stockee = await lireEnregistrement(table, cible);
    if (type === 'delete') expect(stockee).toBeUndefined();
    if (cas.est_exemple !== undefined) expect(stockee?.est_exemple).toBe(cas.est_exemple);
  });
});

describe('version d’un téléphone gardée par-dessus celle du principal', () => {
  it('écrit la fiche, note le remplacement dans son historique et prévient le propriétaire', async () => {
    await ecrireEnregistrement('comptes', {
      id: 'awa',
      identifiant: 'awa',
      role: 'operateur',
      nom_complet: 'Awa Diop',
    });
    const issue = await appliquerEcritureEquipe({
      type: 'upsert',
      table: 'demandes_visa',
      record: { id: 'r1', code_dossier: 'DOS-1', observations: 'Version du téléphone' },
      utilisateur: 'awa',
      versionEcrasee: 2,
    });
    expect(issue).toEqual({
      ok: true,
      avis: expect.stringMatching(
        /^Awa Diop a gardé sa version de la fiche DOS-1 .*v2 est remplacée/,
      ),
    });
    expect((await lireEnregistrement('demandes_visa', 'r1'))?.observations).toBe(
      'Version du téléphone',
    );
    const historique = await lireHistoriqueFiche('demandes_visa', 'r1');
    expect(historique.map((e) => [e.action, e.utilisateur])).toEqual([
      ['MODIFICATION', 'awa'],
      ['CONFLIT_RESOLU_DISTANT', 'awa'],
    ]);
    expect(historique[0]!.modifications).toMatchObject({
      observations: { apres: 'Version du téléphone' },
    });
    expect(historique[1]!.details).toBe(
      'Version de Awa Diop gardée sur conflit : elle remplace la v2',
    );
  });
});
