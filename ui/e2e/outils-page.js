// @ts-check
// Gestes d'une personne dans une page de l'application, écrits une fois pour les scripts joués
// dans la vraie fenêtre de l'hôte (WebKitGTK) : host/tests/fenetre_integration.cpp (en-tête
// généré par CMake, cmake/outils_page.cmake) et ui/e2e/fenetre-collaboration.spec.ts. Attendre
// un état, trouver un champ par son libellé, saisir comme au clavier (événements input / change
// que l'interface écoute), cliquer un bouton par son texte, lire une table IndexedDB.
//
// Module pour tsc (types en JSDoc, vérifiés) ; ses lecteurs retirent le mot « export » en tête de
// ligne et le placent devant leur script, exécuté comme le corps d'une fonction asynchrone. Rien
// d'autre ici que des déclarations `const` : pas d'import, et jamais le délimiteur qui clôt le
// texte brut de l'en-tête C++ (parenthèse fermante, JS, guillemet ; CMake le refuse).

/** @param {number} ms @returns {Promise<void>} */
export const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

/**
 * Attend que `condition` rende une valeur vraie (synchrone ou promise), relue toutes les 20 ms ;
 * au-delà de `delai`, l'erreur cite le début de la page.
 * @template T
 * @param {() => T | Promise<T>} condition
 * @param {string} quoi
 * @param {number} [delai]
 * @returns {Promise<NonNullable<T>>}
 */
export const attendre = async (condition, quoi, delai = 30000) => {
  const limite = performance.now() + delai;
  for (;;) {
    const valeur = await condition();
    if (valeur) return /** @type {NonNullable<T>} */ (valeur);
    if (performance.now() > limite)
      throw new Error(`Attente dépassée : ${quoi} — ${document.body.innerText.slice(0, 400)}`);
    await pause(20);
  }
};

/** @param {string} texte */
export const texteVisible = (texte) => document.body.innerText.includes(texte);

/**
 * Champ de saisie dont le libellé (`.tx-libelle`) est exactement `libelle`.
 * @param {string} libelle
 * @returns {HTMLInputElement | HTMLSelectElement | undefined}
 */
export const champ = (libelle) =>
  [...document.querySelectorAll('label')]
    .find((l) => l.querySelector('.tx-libelle')?.textContent?.trim() === libelle)
    ?.querySelector('input, select') ?? undefined;

/**
 * @param {string} texte
 * @param {ParentNode} [racine]
 * @returns {HTMLButtonElement | undefined}
 */
export const bouton = (texte, racine = document) =>
  [...racine.querySelectorAll('button')].find((b) => b.innerText.trim() === texte);

/**
 * Valeur posée puis l'événement que l'interface écoute ; un libellé désigne son champ.
 * @param {HTMLInputElement | HTMLSelectElement | string | undefined} cible
 * @param {string} valeur
 * @param {'input' | 'change'} [evenement]
 */
const poser = (cible, valeur, evenement = 'input') => {
  const element = typeof cible === 'string' ? champ(cible) : cible;
  if (!element) throw new Error(`Champ absent : ${String(cible)}`);
  element.value = valeur;
  element.dispatchEvent(new Event(evenement, { bubbles: true }));
};

/** @param {HTMLInputElement | HTMLSelectElement | string | undefined} cible @param {string} valeur */
export const saisir = (cible, valeur) => poser(cible, valeur, 'input');

/** @param {HTMLInputElement | HTMLSelectElement | string | undefined} cible @param {string} valeur */
export const choisir = (cible, valeur) => poser(cible, valeur, 'change');

/** Clic immédiat ; un bouton absent est une erreur. @param {string} texte @param {ParentNode} [racine] */
export const cliquer = (texte, racine) => {
  const b = bouton(texte, racine);
  if (!b) throw new Error(`Bouton absent : ${texte}`);
  b.click();
};

/** Deux images rendues : le rendu qui suit une saisie est fait. @returns {Promise<void>} */
export const image = () =>
  new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => ok())));

/**
 * Le rendu suit la saisie au tour suivant : une image rendue, puis le bouton présent et actif.
 * @param {string} texte
 * @param {ParentNode} [racine]
 */
export const cliquerQuandActif = async (texte, racine = document) => {
  await image();
  const b = await attendre(
    () =>
      [...racine.querySelectorAll('button')].find(
        (x) => x.innerText.trim() === texte && !x.disabled,
      ),
    `bouton ${texte}`,
    10000,
  );
  b.click();
};

export const titreAccueil = () =>
  document.querySelector('h2.tx-accueil__titre')?.textContent?.trim() ?? '';

/**
 * Durée d'un clic jusqu'au tableau de bord portant ce titre (rendus et empreinte compris).
 * @param {string} texte
 * @param {string} titre
 */
export const cliquerJusquAccueil = async (texte, titre) => {
  await pause(50);
  const clic = performance.now();
  cliquer(texte);
  await attendre(() => titreAccueil() === titre, 'tableau de bord');
  return Math.round(performance.now() - clic);
};

/** Premier lancement jusqu'au tableau de bord de l'organisation `nom`, exemples chargés. @param {string} nom */
export const proprietaireAvecExemples = async (nom) => {
  await attendre(
    () => texteVisible("Initialisation de l'appareil maître"),
    'écran de configuration',
  );
  saisir(champ('Code PIN personnel (6 chiffres) *'), '739150');
  cliquer('Configurer ma structure');
  await attendre(() => champ('Nom de votre structure'), 'seconde étape');
  saisir(champ('Nom de votre structure'), nom);
  saisir(champ('Nom complet du signataire'), 'Joseph Kabasele');
  await cliquerJusquAccueil('Créer le compte et démarrer', `Tableau de bord — ${nom}`);
  cliquer('Charger des exemples (5 modules)');
  await attendre(() => !bouton('Charger des exemples (5 modules)'), 'exemples chargés');
};

/**
 * Toutes les entrées d'une table du magasin de l'application.
 * @param {string} table
 * @returns {Promise<Record<string, unknown>[]>}
 */
export const lireStore = (table) =>
  new Promise((ok, ko) => {
    const ouverture = indexedDB.open('tolvex_com_tolvex_orsenne');
    ouverture.onerror = () => ko(ouverture.error);
    ouverture.onsuccess = () => {
      const lecture = ouverture.result.transaction(table, 'readonly').objectStore(table).getAll();
      lecture.onsuccess = () => {
        ouverture.result.close();
        ok(lecture.result);
      };
      lecture.onerror = () => ko(lecture.error);
    };
  });
