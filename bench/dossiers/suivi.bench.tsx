// Banc du suivi des dossiers, 20 000 demandes et 100 000 fiches liées dans la copie mémoire des
// tables (vrai IndexedDB de Chromium) : calcul du cockpit face à un regroupement nu des fiches liées
// par code dossier, et ouverture de l'écran « Dossier » jusqu'à sa première image complète.
import { render } from 'preact';
import { calculerCockpit } from '../../ui/core/cockpit';
import { dateDuJour } from '../../ui/core/dates';
import { indexerDossiers, MODULE_DEMANDES, MODULES_LIES } from '../../ui/core/dossiers';
import { dateFrDepuisJour } from '../../ui/core/jours';
import { jourCourant } from '../../ui/core/regles-dossiers';
import { STRUCTURE_DEFAUT } from '../../ui/core/structure';
import type { ValeursFiche } from '../../ui/core/types';
import { nouvelUuid } from '../../ui/core/uuid';
import { base } from '../../ui/store/base';
import { lireTable } from '../../ui/store/tables';
import { EcranDossier } from '../../ui/workspace/dossier/EcranDossier';
import { lireIndex } from '../../ui/workspace/dossier/donneesDossiers';
import '../../ui/workspace/theme/jetons.css';
import '../../ui/workspace/theme/composants.css';
import { chronometrer, chronometrerEnAlternance, mediane, publierBanc, type Mesure } from '../banc';

const DEMANDES = 20000;
const LIEES_PAR_MODULE = 25000;
const MESURES = 7;
const AUJOURDHUI = jourCourant(dateDuJour());

const options = (table: string, cle: string): readonly string[] => {
  const champ = [MODULE_DEMANDES, ...MODULES_LIES]
    .find((m) => m.table === table)!
    .champs.find((c) => c.cle === cle);
  return champ && 'options' in champ ? champ.options : [];
};

// Dates étalées de −30 à +120 jours autour d'aujourd'hui : des constats de toutes sortes.
const date = (i: number, decalage = 0) =>
  dateFrDepuisJour(AUJOURDHUI - 30 + ((i * 7 + decalage) % 150));
const code = (i: number) => `DOS-2026-${String(i % DEMANDES).padStart(5, '0')}`;

function meta(): ValeursFiche {
  const instant = new Date().toISOString();
  return {
    id: nouvelUuid(),
    op_uuid: nouvelUuid(),
    version_enregistrement: 1,
    cree_le: instant,
    modifie_le: instant,
    est_exemple: false,
    est_formation: false,
  };
}

function demande(i: number): ValeursFiche {
  return {
    code_dossier: code(i),
    destination_consulat: `France / Espace Schengen ${i}`,
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: `FRA${i}`,
    date_depart: date(i),
    duree_jours: (i % 30) + 5,
    montant_attendu: 85000,
    montant_verse: i % 3 === 0 ? 40000 : 85000,
    reste_a_payer: i % 3 === 0 ? 45000 : 0,
    statut: options('demandes_visa', 'statut')[i % 5],
    nom_demandeur: `Demandeur ${i}`,
    telephone_demandeur: `+24206${String(i).padStart(7, '0')}`,
    numero_passeport: `P${i}`,
    expiration_passeport: date(i, 200),
    ...meta(),
  };
}

const LIEES: Record<string, (i: number) => ValeursFiche> = {
  pieces_antirefus: (i) => ({
    code_piece: `PCE-${i}`,
    date_validite: date(i, 90),
    code_dossier: code(i),
    bloc_consulaire: options('pieces_antirefus', 'bloc_consulaire')[i % 6],
    intitule_piece: `Pièce ${i}`,
    controle_conformite: options('pieces_antirefus', 'controle_conformite')[i % 4],
    montant_attendu: 5000,
    montant_verse: 5000,
    reste_a_payer: 0,
    statut: options('pieces_antirefus', 'statut')[i % 4],
  }),
  rdv_biometrie: (i) => ({
    code_rdv: `RDV-${i}`,
    date_rdv: date(i, -10),
    code_dossier: code(i),
    type_rdv: options('rdv_biometrie', 'type_rdv')[i % 6],
    centre_heure: 'TLScontact · 09h15',
    ref_convocation: `TLS-${i}`,
    montant_attendu: 26500,
    montant_verse: 26500,
    reste_a_payer: 0,
    statut: 'Confirmé',
  }),
  depart_logistique: (i) => ({
    code_prestation: `DEP-${i}`,
    date_prestation: date(i, i % 2),
    code_dossier: code(i),
    volet_depart: options('depart_logistique', 'volet_depart')[i % 6],
    prestataire_nom: 'Air France',
    reference_contrat: `PNR-${i}`,
    montant_attendu: 685000,
    montant_verse: 25000,
    reste_a_payer: 660000,
    statut: options('depart_logistique', 'statut')[i % 4],
  }),
  budget_visa: (i) => ({
    reference_mvt: `FIN-${i}`,
    date_mvt: date(i, 3),
    // Une fiche sur 500 renvoie à un dossier inconnu.
    code_dossier: i % 500 === 0 ? `INCONNU-${i}` : code(i),
    type_mouvement: i % 2 === 0 ? 'Entrée' : 'Sortie',
    poste_visa: 'Frais consulaires & TLS / VFS',
    designation: `Mouvement ${i}`,
    mode_paiement: 'Espèces',
    montant_mvt: 1000 + (i % 7) * 100,
    statut: 'Payé',
  }),
};

/** La borne basse : un passage qui ne fait que regrouper les fiches liées par code dossier. */
function regroupementNu(
  tables: Record<string, readonly ValeursFiche[]>,
): Map<string, ValeursFiche[]> {
  const groupes = new Map<string, ValeursFiche[]>();
  for (const m of MODULES_LIES)
    for (const f of tables[m.table]!) {
      const c = String(f.code_dossier ?? '').trim();
      const g = groupes.get(c);
      if (g) g.push(f);
      else groupes.set(c, [f]);
    }
  return groupes;
}

const image = () =>
  new Promise<void>((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));

const racine = document.body.appendChild(document.createElement('div'));
const source = { collaborateur: false, modeFormation: false, tablesPrincipal: null };

async function ouvrirDossier(i: number): Promise<number> {
  render(null, racine);
  await image();
  const debut = performance.now();
  render(
    <EcranDossier
      code={code(i)}
      source={source}
      version={0}
      structure={STRUCTURE_DEFAUT}
      devise="FCFA"
      surOuvrirModule={() => undefined}
    />,
    racine,
  );
  // Première image complète : en-tête, contrôles, argent, chronologie et sections peints.
  while (racine.querySelectorAll('.tx-dossier__section').length < 3 + MODULES_LIES.length)
    await new Promise<void>((ok) => requestAnimationFrame(() => ok()));
  await image();
  return performance.now() - debut;
}

publierBanc(
  `Suivi des dossiers, ${DEMANDES} demandes et ${4 * LIEES_PAR_MODULE} fiches liées`,
  async () => {
    await base().table(MODULE_DEMANDES.table).clear();
    await base()
      .table(MODULE_DEMANDES.table)
      .bulkPut(Array.from({ length: DEMANDES }, (_, i) => demande(i)));
    for (const [table, fabrique] of Object.entries(LIEES)) {
      await base().table(table).clear();
      await base()
        .table(table)
        .bulkPut(
          Array.from({ length: LIEES_PAR_MODULE }, (_, i) => ({ ...fabrique(i), ...meta() })),
        );
    }
    // Copie mémoire chargée, comme sur le principal après le premier affichage.
    const tables: Record<string, readonly ValeursFiche[]> = {};
    for (const m of [MODULE_DEMANDES, ...MODULES_LIES]) tables[m.table] = await lireTable(m.table);

    let constats = 0;
    const [cockpits, nus] = await chronometrerEnAlternance(
      MESURES,
      async () => {
        const c = calculerCockpit(indexerDossiers(tables), AUJOURDHUI);
        constats = c.bloquants.nombre + c.impayes.nombre + c.pieces.nombre;
      },
      async () => regroupementNu(tables),
    );
    const index = indexerDossiers(tables);
    const [regles, index2] = await chronometrerEnAlternance(
      MESURES,
      async () => calculerCockpit(index, AUJOURDHUI),
      async () => indexerDossiers(tables),
    );

    await lireIndex(source);
    await ouvrirDossier(0);
    const ouvertures = await chronometrer(MESURES, (i) => ouvrirDossier(i * 997 + 1));

    const mesures: Mesure[] = [
      {
        libelle: 'Cockpit depuis les tables (regroupement, règles, listes), médiane',
        valeur: mediane(cockpits),
        unite: 'ms',
        reference: { libelle: 'regroupement nu des fiches liées', valeur: mediane(nus) },
        objectif: { rapportMax: 1.5 },
      },
      {
        libelle: 'dont cockpit sur l’index en place (règles et listes), médiane',
        valeur: mediane(regles),
        unite: 'ms',
      },
      { libelle: 'dont index des dossiers, médiane', valeur: mediane(index2), unite: 'ms' },
      { libelle: 'Constats des listes du cockpit', valeur: constats, unite: 'constats' },
      {
        libelle: 'Écran « Dossier » jusqu’à sa première image complète, médiane',
        valeur: mediane(ouvertures),
        unite: 'ms',
        objectif: { max: 100 },
      },
      { libelle: 'Écran « Dossier », pire cas', valeur: Math.max(...ouvertures), unite: 'ms' },
    ];
    return mesures;
  },
);
