// Le vrai serveur Wi-Fi local (banc sans fenêtre) vu par le navigateur d'un collaborateur :
// interface servie depuis la table d'actifs avec le marqueur d'hôte, page hors contexte sécurisé
// sous un nom d'hôte ordinaire, porte collaborateur, puis l'API parcourue comme le ferait le
// client (jonction, sel, premier accès, snapshot, écriture) et le tirage du principal.
import { expect, test, type Page } from '@playwright/test';
import { randomBytes } from 'node:crypto';
import { CHROMIUM_COLLAB_LAN, verifierHorsContexteSecurise } from './collab-lan';
import { compteRole, empreinteReference } from './base-page';
import { demarrerBanc, documentBanc, type BancLan, type EtatServeur } from './banc-lan';
import { capturer, FORMATS, noterMesure, type NomFormat } from './parcours-acces';

test.use(CHROMIUM_COLLAB_LAN);

const STRUCTURE = 'Agence Visa Pointe-Noire';
const CODE_INVITATION = '074215';
const PIN_INITIAL = '135790';
const COLLABORATEUR: Record<string, unknown> = {
  ...compteRole('collab.01', 'Grâce Mbemba', 'operateur', PIN_INITIAL),
  premier_acces: true,
};
const PROPRIETAIRE = compteRole('amina', 'Amina Okemba', 'proprietaire', '482913');

function demande(id: string, code: string, version: number): Record<string, unknown> {
  return {
    id,
    code_dossier: code,
    destination_consulat: 'France — Consulat de Pointe-Noire',
    type_visa: 'Schengen Court Séjour (C)',
    numero_formulaire: 'CERFA 14076',
    date_depart: '15/09/2025',
    duree_jours: 21,
    montant_attendu: 85000,
    montant_verse: 40000,
    statut: 'Constitution dossier',
    observations: '',
    version_enregistrement: version,
    op_uuid: `0d1f6b2e-9c4a-4e7b-8f3d-${id.slice(-12)}`,
    cree_le: '2025-06-02T08:15:00.000Z',
    modifie_le: '2025-06-03T10:40:00.000Z',
    est_exemple: false,
    est_formation: false,
  };
}

const DEMANDE_A = demande('5b0e6f1c-2a7d-4c3e-9f18-3d2a6c8e1b40', 'DOS-2025-0412', 3);
const DEMANDE_B = demande('a71c3d92-64e0-4b5f-8a2c-7e9b1f0d5c63', 'DOS-2025-0577', 1);

function snapshotEssai(): Record<string, unknown> {
  return {
    app_nom: 'TOLVEX Orsenne',
    app_version: '1.0.1',
    identifiant_paquet: 'com.tolvex.orsenne',
    structure: { nomOrganisme: STRUCTURE, villeSignature: 'Pointe-Noire', paysCode: 'CG' },
    comptes: [PROPRIETAIRE, COLLABORATEUR],
    invitations: [
      {
        code: CODE_INVITATION,
        collaborateur_id: COLLABORATEUR.id,
        identifiant: 'collab.01',
        nom_complet: 'Grâce Mbemba',
        expire_le_ms: Date.now() + 15 * 60_000,
        statut: 'active',
      },
    ],
    tables: { demandes_visa: [DEMANDE_A, DEMANDE_B], pieces_antirefus: [] },
    tombstones: [],
  };
}

interface ReponseApi {
  statut: number;
  type: string;
  corps: Record<string, unknown>;
}

/** Requête faite par la page elle-même (même origine, politique de contenu de la page). */
async function appeler(
  page: Page,
  methode: string,
  chemin: string,
  corps?: unknown,
  jeton?: string,
): Promise<ReponseApi> {
  return page.evaluate(
    async ({ methode, chemin, corps, jeton }) => {
      const entetes: Record<string, string> = { Accept: 'application/json' };
      if (jeton) entetes.Authorization = `Bearer ${jeton}`;
      if (corps !== undefined) entetes['Content-Type'] = 'application/json';
      const r = await fetch(chemin, {
        method: methode,
        headers: entetes,
        body: corps === undefined ? undefined : JSON.stringify(corps),
        cache: 'no-store',
      });
      return {
        statut: r.status,
        type: r.headers.get('content-type') ?? '',
        corps: (await r.json()) as Record<string, unknown>,
      };
    },
    { methode, chemin, corps, jeton },
  );
}

interface Tirage {
  mutations: Record<string, unknown>[];
  comptes_maj: Record<string, unknown>[] | null;
  invitations_maj: Record<string, unknown>[] | null;
  sessions: Record<string, unknown>[];
  revision: number;
}

let banc: BancLan;
let adresse: string;

test.beforeAll(async () => {
  banc = await demarrerBanc(snapshotEssai());
  adresse = `http://collab.lan:${banc.etat.port}`;
});

test.afterAll(async () => {
  await banc?.arreter();
});

for (const format of Object.keys(FORMATS) as NomFormat[]) {
  test.describe(`interface servie par le serveur local (${format})`, () => {
    test.use({ viewport: FORMATS[format] });

    test('page marquée, hors contexte sécurisé, démarrée en collaborateur', async ({ page }) => {
      const recues: { chemin: string; statut: number; type: string }[] = [];
      page.on('response', (r) =>
        recues.push({
          chemin: new URL(r.url()).pathname,
          statut: r.status(),
          type: r.headers()['content-type'] ?? '',
        }),
      );
      // Instant où la porte collaborateur apparaît, noté par la page elle-même.
      await page.addInitScript(() => {
        new MutationObserver((_, observateur) => {
          if (document.querySelector('header.tx-entete--nu')) {
            (window as unknown as { porteMs: number }).porteMs = performance.now();
            observateur.disconnect();
          }
        }).observe(document, { childList: true, subtree: true });
      });
      await page.goto(`${adresse}/`);

      // Table d'actifs empaquetée : le banc tourne dans un dossier sans « ../dist ».
      const marqueur = page.locator('meta[name="tolvex-wifi-host"]');
      await expect(marqueur).toHaveCount(1);
      await expect(marqueur).toHaveAttribute('content', '1');
      await expect(page).toHaveTitle('TOLVEX Orsenne — Application hors ligne TOLVEX');
      await page.waitForLoadState('load');
      expect(recues.find((r) => /^\/assets\/index-.*\.js$/.test(r.chemin))).toMatchObject({
        statut: 200,
        type: expect.stringContaining('javascript'),
      });
      expect(recues.find((r) => /^\/assets\/index-.*\.css$/.test(r.chemin))).toMatchObject({
        statut: 200,
        type: expect.stringContaining('text/css'),
      });

      await verifierHorsContexteSecurise(page);

      // Le mode vient de la réponse du serveur : la page l'a demandé elle-même au démarrage.
      await expect(page.locator('header.tx-entete--nu')).toBeVisible();
      expect(recues.filter((r) => r.chemin.startsWith('/api/'))).toEqual([
        { chemin: '/api/wifi/info', statut: 200, type: 'application/json; charset=utf-8' },
      ]);
      const info = await appeler(page, 'GET', '/api/wifi/info');
      expect(info.statut).toBe(200);
      expect(info.type).toBe('application/json; charset=utf-8');
      expect(info.corps).toMatchObject({
        mode_principal: true,
        app_nom: 'TOLVEX Orsenne',
        app_version: '1.0.1',
        structure_nom: STRUCTURE,
      });

      // Porte collaborateur : l'en-tête nu et l'écran pour rejoindre l'équipe, jamais la
      // configuration du propriétaire ni un tableau de bord.
      const entete = page.locator('header.tx-entete--nu');
      await expect(entete).toBeVisible();
      await expect(entete.getByRole('heading', { name: 'TOLVEX Orsenne' })).toBeVisible();
      await expect(page.getByRole('heading', { name: "Rejoindre l'équipe" })).toBeVisible();
      await expect(
        page.getByRole('button', { name: "Valider le code d'invitation" }),
      ).toBeVisible();
      await expect(page.getByText("Initialisation de l'appareil maître")).toHaveCount(0);
      await expect(page.getByText(/Tableau de bord/)).toHaveCount(0);

      // Icône, et logo du fabricant sur fenêtre large : images de la table d'actifs, bien décodées
      // (un logo qui ne se charge pas disparaît de l'en-tête).
      await expect(entete.getByRole('img', { name: 'Logo TOLVEX Orsenne' })).toBeVisible();
      const logo = entete.getByRole('img', { name: 'Logo officiel TOLVEX' });
      if (format === 'bureau') await expect(logo).toBeVisible();
      else await expect(logo).toBeHidden();
      const images = await entete
        .locator('img')
        .evaluateAll((liste) => liste.map((i) => (i as HTMLImageElement).naturalWidth));
      expect(images.length).toBe(2);
      for (const largeur of images) expect(largeur).toBeGreaterThan(0);

      const temps = await page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0] as PerformanceNavigationTiming;
        return {
          dom: nav.domContentLoadedEventEnd,
          charge: nav.loadEventEnd,
          porte: (window as unknown as { porteMs: number }).porteMs,
        };
      });
      noterMesure(
        `page du serveur local (${format}) : DOMContentLoaded ${temps.dom.toFixed(0)} ms, load ${temps.charge.toFixed(0)} ms, porte collaborateur ${temps.porte.toFixed(0)} ms depuis la navigation`,
      );
      await capturer(page, `serveur-local-${format}`);

      // Le lien d'invitation mène au même écran, le code déjà saisi.
      await page.goto(`${adresse}/rejoindre-equipe?invite=${CODE_INVITATION}`);
      await expect(page.locator('meta[name="tolvex-wifi-host"]')).toHaveCount(1);
      await expect(page.locator('header.tx-entete--nu')).toBeVisible();
      await expect(page.getByRole('heading', { name: "Rejoindre l'équipe" })).toBeVisible();
      await expect(page.getByLabel(/Code d'invitation à 6 chiffres/)).toHaveValue(CODE_INVITATION);
      await capturer(page, `serveur-local-invitation-${format}`);
    });
  });
}

test.describe('API parcourue par un collaborateur', () => {
  test.use({ viewport: FORMATS.telephone });

  test('jonction, sel, premier accès, snapshot, écriture, tirage unique, révocation', async ({
    page,
  }) => {
    await page.goto(`${adresse}/`);
    await expect(page.locator('header.tx-entete--nu')).toBeVisible();

    const inconnu = await appeler(page, 'POST', '/api/wifi/rejoindre', { code: '999999' });
    expect(inconnu).toMatchObject({
      statut: 404,
      corps: { ok: false, erreur: "Code d'invitation introuvable sur l'appareil maître." },
    });

    const jonction = await appeler(page, 'POST', '/api/wifi/rejoindre', {
      code: ` ${CODE_INVITATION} `,
      device_label: 'Téléphone de Grâce',
    });
    expect(jonction.statut).toBe(200);
    expect(jonction.corps).toEqual({
      ok: true,
      identifiant: 'collab.01',
      nom_complet: 'Grâce Mbemba',
      role: 'operateur',
      premier_acces: true,
      a_mot_de_passe: true,
      sel_hex: COLLABORATEUR.sel_hex,
    });

    const sel = await appeler(
      page,
      'GET',
      `/api/wifi/salt?identifiant=${encodeURIComponent(' Collab.01 ')}`,
    );
    expect(sel.corps).toEqual({
      ok: true,
      sel_hex: COLLABORATEUR.sel_hex,
      a_mot_de_passe: true,
      premier_acces: true,
    });

    // Empreintes faites sous le sel reçu, comme le navigateur du collaborateur les calcule.
    const ancienSel = String(sel.corps.sel_hex);
    const nouveauSel = randomBytes(16).toString('hex');
    const connexion = {
      identifiant: ' Collab.01 ',
      pin_hash_hex: empreinteReference(PIN_INITIAL, ancienSel),
      mot_de_passe_hash_hex: empreinteReference('motdepasse', ancienSel),
      code_invite: CODE_INVITATION,
      device_label: 'Téléphone de Grâce',
    };
    const sansNouveaux = await appeler(page, 'POST', '/api/wifi/login', connexion);
    expect(sansNouveaux.statut).toBe(400);
    expect(sansNouveaux.corps.erreur).toMatch(/^Premier accès : vous devez définir/);

    const nouveauPin = empreinteReference('604217', nouveauSel);
    const ouverture = await appeler(page, 'POST', '/api/wifi/login', {
      ...connexion,
      nouveau_sel_hex: nouveauSel,
      nouveau_pin_hash_hex: nouveauPin,
      nouveau_mdp_hash_hex: empreinteReference('Nouveau-mdp-2025', nouveauSel),
    });
    expect(ouverture.statut).toBe(200);
    const jeton = String(ouverture.corps.token);
    expect(jeton).toMatch(/^[0-9a-f]{64}$/);
    expect(ouverture.corps.compte).toMatchObject({
      id: COLLABORATEUR.id,
      identifiant: 'collab.01',
      role: 'operateur',
      premier_acces: false,
    });
    for (const cle of ['sel_hex', 'pin_hash_hex', 'mot_de_passe_hash_hex'])
      expect(ouverture.corps.compte).not.toHaveProperty(cle);
    expect(ouverture.corps.structure).toMatchObject({ nomOrganisme: STRUCTURE });

    const lecture = await appeler(page, 'GET', '/api/wifi/snapshot', undefined, jeton);
    expect(lecture.statut).toBe(200);
    const tables = lecture.corps.tables as Record<string, Record<string, unknown>[]>;
    expect(tables.demandes_visa!.map((f) => f.id)).toEqual([DEMANDE_A.id, DEMANDE_B.id]);
    expect(tables.demandes_visa![0]).toEqual(DEMANDE_A);
    expect(lecture.corps.compte).not.toHaveProperty('pin_hash_hex');

    // Écriture du collaborateur partie de la version lue.
    const ecriture = {
      type: 'upsert',
      table: 'demandes_visa',
      op_uuid: 'c3e8a1f4-7b2d-4a6e-9d0c-5f1b8e2a7c39',
      base_version: DEMANDE_A.version_enregistrement,
      record: { ...tables.demandes_visa![0], statut: 'RDV biométrie pris', montant_verse: 85000 },
    };
    const acceptee = await appeler(page, 'POST', '/api/wifi/mutate', ecriture, jeton);
    expect(acceptee.statut).toBe(200);
    expect(acceptee.corps).toMatchObject({
      ok: true,
      record: {
        id: DEMANDE_A.id,
        version_enregistrement: 4,
        statut: 'RDV biométrie pris',
        est_formation: false,
      },
    });
    const stockee = acceptee.corps.record as Record<string, unknown>;
    expect(stockee.cree_le).toBe(DEMANDE_A.cree_le);
    expect(stockee.modifie_le).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);

    // Tirage par le principal : l'écriture arrive, avec le compte et l'invitation changés.
    const premier = documentBanc<Tirage>(await banc.commande('tirer_mutations_wifi'));
    expect(premier.mutations).toEqual([
      {
        op_uuid: ecriture.op_uuid,
        type: 'upsert',
        table: 'demandes_visa',
        record: stockee,
        utilisateur: 'collab.01',
      },
    ]);
    const compteMaj = premier.comptes_maj?.find((c) => c.id === COLLABORATEUR.id);
    expect(compteMaj).toMatchObject({
      premier_acces: false,
      sel_hex: nouveauSel,
      pin_hash_hex: nouveauPin,
    });
    expect(premier.invitations_maj).toEqual([
      expect.objectContaining({ code: CODE_INVITATION, statut: 'consommee' }),
    ]);
    expect(premier.sessions).toEqual([
      expect.objectContaining({
        token: jeton,
        identifiant: 'collab.01',
        device_label: 'Téléphone de Grâce',
        revoquee: false,
      }),
    ]);
    expect(premier.revision).toBe(acceptee.corps.revision);

    // Renvoi de la même écriture (file hors ligne rejouée) : réponse idempotente, rien de plus à tirer.
    const renvoi = await appeler(page, 'POST', '/api/wifi/mutate', ecriture, jeton);
    expect(renvoi).toMatchObject({ statut: 200, corps: { ok: true, idempotent: true } });
    const second = documentBanc<Tirage>(await banc.commande('tirer_mutations_wifi'));
    expect(second).toMatchObject({ mutations: [], comptes_maj: null, invitations_maj: null });

    // Les autres collaborateurs lisent déjà la fiche écrite.
    const relue = await appeler(page, 'GET', '/api/wifi/snapshot', undefined, jeton);
    expect(
      (relue.corps.tables as Record<string, Record<string, unknown>[]>).demandes_visa![0],
    ).toEqual(stockee);

    // Le propriétaire retire l'appareil : le jeton ne vaut plus rien.
    expect(await banc.commande('revoquer_session_wifi', { token: jeton })).toEqual({
      ok: true,
      valeur: null,
    });
    const refusee = await appeler(page, 'GET', '/api/wifi/snapshot', undefined, jeton);
    expect(refusee).toMatchObject({
      statut: 401,
      corps: { ok: false, erreur: 'Session révoquée par le Propriétaire.' },
    });
    const etat = documentBanc<EtatServeur>(await banc.commande('etat_serveur_wifi'));
    expect(etat).toMatchObject({ actif: true, port: banc.etat.port, sessions: [] });
  });
});
