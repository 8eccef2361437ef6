// Cycle de publication et de tirage du principal sur un vrai IndexedDB de 20 000 fiches : sans
// changement (tirage vide, publication sautée) et avec une écriture tirée (application, snapshot
// reconstruit et sérialisé). L'analyse du snapshot par l'hôte n'est pas comptée ici.
import { MODULES } from '../../ui/core/catalogue';
import { base } from '../../ui/store/base';
import { creerCoordination, PERIODE_CYCLE_MS, type Tirage } from '../../ui/lan/coordination';
import { STRUCTURE_DEFAUT } from '../../ui/core/structure';
import { chronometrer, mediane, publierBanc } from '../banc';
import { ficheDemande } from '../fiches-type';

const VOLUME = 20000;
const REPRISES = 7;
const TABLE = MODULES[0]!.table;

async function mesurer() {
  await base().table(TABLE).clear();
  await base()
    .table(TABLE)
    .bulkPut(Array.from({ length: VOLUME }, (_, i) => ficheDemande(i)));

  let aTirer: Tirage = { mutations: [] };
  let octetsPublies = 0;
  const coordination = creerCoordination({
    tirer: async () => {
      const t = aTirer;
      aTirer = { mutations: [] };
      return t;
    },
    publier: async (json) => {
      octetsPublies = json.length;
    },
    replis: () => ({ structure: STRUCTURE_DEFAUT, invitations: [] }),
    surComptes: () => undefined,
    surInvitations: () => undefined,
    surServeur: () => undefined,
    recompter: () => undefined,
  });
  await coordination.publier(true);

  const sansChangement = await chronometrer(REPRISES, () => coordination.cycle());
  const avecChangement = await chronometrer(REPRISES, async (i) => {
    aTirer = {
      mutations: [
        { type: 'upsert', table: TABLE, record: ficheDemande(VOLUME + i), utilisateur: 'banc' },
      ],
    };
    await coordination.cycle();
  });
  return [
    {
      libelle: `cycle sans changement (${VOLUME} fiches), médiane de ${REPRISES}`,
      valeur: mediane(sansChangement),
      unite: 'ms',
    },
    {
      // Au repos, un cycle toutes les PERIODE_CYCLE_MS : sa part d'un cœur côté interface
      // (l'aller-retour du pont vers l'hôte n'est pas compté ici).
      libelle: `principal au repos, part d'un cœur (cycle toutes les ${PERIODE_CYCLE_MS} ms)`,
      valeur: (mediane(sansChangement) / PERIODE_CYCLE_MS) * 100,
      unite: '%',
      objectif: { max: 1 },
    },
    {
      libelle: `cycle avec une écriture tirée (${VOLUME} fiches, snapshot de ${Math.round(octetsPublies / 1e6)} Mo), médiane de ${REPRISES}`,
      valeur: mediane(avecChangement),
      unite: 'ms',
    },
  ];
}

publierBanc('Cycle Wi-Fi du principal', mesurer);
