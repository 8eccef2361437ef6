// Cycle de publication et de tirage du principal sur un vrai IndexedDB de 20 000 et 100 000
// fiches : sans changement (tirage vide, publication sautée) et avec une écriture tirée
// (application, puis publication du seul changement), comparé à la même écriture faite seule
// par le magasin, sa borne basse. Le pont vers l'hôte répond aussitôt : son travail n'est pas
// compté ici (voir bench/lan/mesurer.mjs).
import { MODULES } from '../../ui/core/catalogue';
import { base } from '../../ui/store/base';
import { enregistrerFiche } from '../../ui/store/fiches';
import { lireEnregistrement, lireTable } from '../../ui/store/tables';
import { creerCoordination, PERIODE_CYCLE_MS, type Tirage } from '../../ui/lan/coordination';
import { STRUCTURE_DEFAUT } from '../../ui/core/structure';
import { mediane, publierBanc, type Mesure } from '../banc';
import { ficheDemande } from '../fiches-type';

const VOLUMES = [20000, 100000];
const REPRISES = 7;
const TABLE = MODULES[0]!.table;
// Le changement d'une fiche : sa fiche, plus au plus ceci d'enveloppe.
const ENVELOPPE_MAX = 4096;
// Auteur des écritures tirées : un compte qui a le droit d'écrire, sans quoi elles seraient
// écartées et le cycle ne mesurerait que le refus.
const AUTEUR = 'banc';

async function mesurerVolume(volume: number): Promise<Mesure[]> {
  await base().table(TABLE).clear();
  const lot = 5000;
  for (let debut = 0; debut < volume; debut += lot)
    await base()
      .table(TABLE)
      .bulkPut(Array.from({ length: lot }, (_, i) => ficheDemande(debut + i)));
  await base().table('comptes').put({ id: 'c-banc', identifiant: AUTEUR, role: 'operateur' });
  await lireTable(TABLE); // copie mémoire chargée, comme sur le poste qui travaille

  let aTirer: Tirage = { mutations: [] };
  let octetsComplet = 0;
  let octetsDelta = 0;
  let octetsFiche = 0;
  const ecartees: string[] = [];
  const coordination = creerCoordination({
    tirer: async () => {
      const t = aTirer;
      aTirer = { mutations: [] };
      return t;
    },
    publier: async (json) => {
      octetsComplet = json.length;
    },
    publierDelta: async (json) => {
      octetsDelta = Math.max(octetsDelta, json.length);
    },
    replis: () => ({ structure: STRUCTURE_DEFAUT, invitations: [] }),
    surComptes: () => undefined,
    surInvitations: () => undefined,
    surServeur: () => undefined,
    recompter: () => undefined,
    avertir: (texte) => {
      ecartees.push(texte);
    },
  });
  const debutComplet = performance.now();
  await coordination.publier(true);
  const dureeComplet = performance.now() - debutComplet;

  const sansChangement: number[] = [];
  for (let i = 0; i < REPRISES; i++) {
    const debut = performance.now();
    await coordination.cycle();
    sansChangement.push(performance.now() - debut);
  }
  // En alternance, pour que la charge de la machine pèse autant sur l'un que sur l'autre ; la
  // publication de l'écriture seule se fait hors mesure.
  let n = volume;
  const avecChangement: number[] = [];
  const ecritureSeule: number[] = [];
  for (let i = 0; i < REPRISES; i++) {
    n += 2;
    const record = ficheDemande(n - 1);
    octetsFiche = Math.max(octetsFiche, JSON.stringify(record).length);
    aTirer = { mutations: [{ type: 'upsert', table: TABLE, record, utilisateur: AUTEUR }] };
    let debut = performance.now();
    await coordination.cycle();
    avecChangement.push(performance.now() - debut);
    if (ecartees.length > 0 || !(await lireEnregistrement(TABLE, record.id)))
      throw new Error(`écriture tirée non appliquée : ${ecartees.join(' ; ')}`);

    const seule = ficheDemande(n);
    debut = performance.now();
    await enregistrerFiche(TABLE, seule, AUTEUR, false);
    ecritureSeule.push(performance.now() - debut);
    await coordination.publier();
  }
  return [
    {
      libelle: `cycle sans changement (${volume} fiches), médiane de ${REPRISES}`,
      valeur: mediane(sansChangement),
      unite: 'ms',
    },
    {
      // Au repos, un cycle toutes les PERIODE_CYCLE_MS : sa part d'un cœur côté interface.
      libelle: `principal au repos (${volume} fiches), part d'un cœur (cycle toutes les ${PERIODE_CYCLE_MS} ms)`,
      valeur: (mediane(sansChangement) / PERIODE_CYCLE_MS) * 100,
      unite: '%',
      objectif: { max: 1 },
    },
    {
      libelle: `publication complète (${volume} fiches, ${(octetsComplet / 1e6).toFixed(0)} Mo)`,
      valeur: dureeComplet,
      unite: 'ms',
    },
    {
      libelle: `cycle avec une écriture tirée (${volume} fiches), médiane de ${REPRISES}`,
      valeur: mediane(avecChangement),
      unite: 'ms',
      reference: {
        libelle: 'la même écriture seule par le magasin',
        valeur: mediane(ecritureSeule),
      },
      objectif: { rapportMax: 2 },
    },
    {
      libelle: `message du pont pour une écriture tirée (${volume} fiches)`,
      valeur: octetsDelta,
      unite: 'octets',
      objectif: { max: ENVELOPPE_MAX + octetsFiche },
    },
  ];
}

async function mesurer() {
  const mesures: Mesure[] = [];
  for (const volume of VOLUMES) mesures.push(...(await mesurerVolume(volume)));
  return mesures;
}

publierBanc('Cycle Wi-Fi du principal', mesurer);
