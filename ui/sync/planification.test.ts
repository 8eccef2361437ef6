/// <reference types="node" />
import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { ResultatFichier } from '../core/hote';
import { fusionnerStructure } from '../core/structure';
import { viderBase } from '../store/essai-base';
import { lireJournal } from '../store/journal';
import {
  type AccesPlanification,
  DELAI_NOUVEL_ESSAI_MS,
  PlanificateurSauvegarde,
  REGLAGE_PLANIFICATION_DEFAUT,
  type ReglagePlanification,
  sauvegardeDue,
} from './planification';
import { preparerRestauration } from './sauvegarde';

const HEURE = 3_600_000;
const JOUR = 24 * HEURE;
const T0 = Date.UTC(2026, 0, 5, 9);
const QUOTIDIENNE: ReglagePlanification = {
  active: true,
  dossier: '/media/cle',
  frequence: 'jour',
  garder: 2,
};

describe('échéance des sauvegardes planifiées', () => {
  const d = (ms: number) => new Date(T0 + ms);
  it.each([
    ['inactive', { ...QUOTIDIENNE, active: false }, null, null, 0, false],
    ['sans dossier', { ...QUOTIDIENNE, dossier: '' }, null, null, 0, false],
    [
      'à la fermeture : jamais par l’horloge',
      { ...QUOTIDIENNE, frequence: 'fermeture' },
      null,
      null,
      0,
      false,
    ],
    ['jamais faite', QUOTIDIENNE, null, null, 0, true],
    ['quotidienne faite il y a 23 h', QUOTIDIENNE, d(0), null, 23 * HEURE, false],
    ['quotidienne faite il y a 24 h', QUOTIDIENNE, d(0), null, JOUR, true],
    [
      'hebdomadaire faite il y a 6 jours',
      { ...QUOTIDIENNE, frequence: 'semaine' },
      d(0),
      null,
      6 * JOUR,
      false,
    ],
    [
      'hebdomadaire faite il y a 7 jours',
      { ...QUOTIDIENNE, frequence: 'semaine' },
      d(0),
      null,
      7 * JOUR,
      true,
    ],
    ['échec il y a 10 min : pas encore', QUOTIDIENNE, null, d(0), 10 * 60_000, false],
    ['échec il y a une heure : nouvel essai', QUOTIDIENNE, null, d(0), DELAI_NOUVEL_ESSAI_MS, true],
  ] as const)('%s', (_, reglage, reussie, essai, ecart, attendu) => {
    expect(sauvegardeDue(reglage as ReglagePlanification, reussie, essai, d(ecart))).toBe(attendu);
  });
});

/** Dossier simulé : ce que l'hôte écrirait, et la rotation qu'il ferait (les plus récentes gardées). */
function accesSimule(horloge: { ms: number }) {
  const fichiers = new Map<string, Uint8Array>();
  const appelsRotation: [string, number][] = [];
  let panne = '';
  const acces: AccesPlanification = {
    maintenant: () => new Date(horloge.ms),
    ecrire: async (dossier, nom, parties): Promise<ResultatFichier> => {
      if (panne) return { ok: false, message: panne };
      fichiers.set(nom, new Uint8Array(Buffer.concat(parties)));
      return { ok: true, chemin: `${dossier}/${nom}`, message: '' };
    },
    tourner: async (dossier, garder) => {
      appelsRotation.push([dossier, garder]);
      const retirees = [...fichiers.keys()].sort().reverse().slice(garder);
      for (const n of retirees) fichiers.delete(n);
      return retirees;
    },
  };
  return { acces, fichiers, appelsRotation, panne: (m: string) => (panne = m) };
}

describe('planificateur des sauvegardes', () => {
  beforeEach(viderBase);
  const travail = (reglage: ReglagePlanification = QUOTIDIENNE) => ({
    reglage,
    phrase: 'Baobab-2026',
    structure: fusionnerStructure({ nomOrganisme: 'Visa Conseil' }),
    auteur: 'amina',
  });

  it('écrit une sauvegarde déchiffrable à l’échéance, rien avant, et retire les plus anciennes', async () => {
    const horloge = { ms: T0 };
    const simule = accesSimule(horloge);
    const planificateur = new PlanificateurSauvegarde(simule.acces);

    const premiere = await planificateur.tic(travail());
    expect(premiere).toMatchObject({ ok: true });
    expect([...simule.fichiers.keys()]).toEqual([`krn-sauvegarde-${T0}.tolvex.json`]);
    const fichier = simule.fichiers.get(`krn-sauvegarde-${T0}.tolvex.json`) ?? new Uint8Array();
    const lue = await preparerRestauration(fichier, 'Baobab-2026');
    expect(lue.ok && lue.resume.organisation).toBe('Visa Conseil');

    horloge.ms = T0 + 23 * HEURE;
    expect(await planificateur.tic(travail())).toBeNull();
    for (const jour of [1, 2]) {
      horloge.ms = T0 + jour * JOUR;
      expect(await planificateur.tic(travail())).toMatchObject({ ok: true });
    }
    expect(await planificateur.tic(travail())).toBeNull();
    expect([...simule.fichiers.keys()].sort()).toEqual([
      `krn-sauvegarde-${T0 + JOUR}.tolvex.json`,
      `krn-sauvegarde-${T0 + 2 * JOUR}.tolvex.json`,
    ]);
    expect(simule.appelsRotation.at(-1)).toEqual(['/media/cle', 2]);
    const journal = await lireJournal();
    expect(journal.filter((e) => e.action === 'EXPORT_SAUVEGARDE')).toHaveLength(3);
  });

  it('journalise et rend l’échec (jamais une réussite), puis ne réessaie qu’une heure plus tard', async () => {
    const horloge = { ms: T0 };
    const simule = accesSimule(horloge);
    simule.panne("Échec d'enregistrement : Dossier de sauvegarde introuvable : « /media/cle »");
    const planificateur = new PlanificateurSauvegarde(simule.acces);

    const r = await planificateur.tic(travail());
    expect(r).toEqual({
      ok: false,
      message:
        "Échec de la sauvegarde planifiée : Échec d'enregistrement : Dossier de sauvegarde introuvable : « /media/cle »",
    });
    const echecs = (await lireJournal()).filter((e) => e.action === 'ECHEC_SAUVEGARDE');
    expect(echecs).toHaveLength(1);
    expect(echecs[0]).toMatchObject({ utilisateur: 'amina', cible: '/media/cle' });
    expect((await lireJournal()).some((e) => e.action === 'EXPORT_SAUVEGARDE')).toBe(false);

    horloge.ms = T0 + 10 * 60_000;
    expect(await planificateur.tic(travail())).toBeNull();
    simule.panne('');
    horloge.ms = T0 + HEURE;
    expect(await planificateur.tic(travail())).toMatchObject({ ok: true });
  });

  it('ne fait rien quand le réglage est inactif', async () => {
    const simule = accesSimule({ ms: T0 });
    const planificateur = new PlanificateurSauvegarde(simule.acces);
    expect(await planificateur.tic(travail(REGLAGE_PLANIFICATION_DEFAUT))).toBeNull();
    expect(simule.fichiers.size).toBe(0);
  });
});
