// Essai de la vraie fenêtre (GTK + WebKitGTK, sous Xvfb) : la page empaquetée se charge sous le
// schéma de l'application, enregistre un fichier par le pont, et ses données IndexedDB survivent
// à un second processus ; un premier démarrage y crée le propriétaire, puis le PIN rouvre la
// session au lancement suivant. Le même exécutable joue le pilote (GoogleTest) et, lancé avec
// « --fenetre », la fenêtre elle-même.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clavier_xtest.hpp"
#include "commandes_hote.hpp"
#include "commandes_wifi.hpp"
#include "configuration_fenetre.hpp"
#include "environnement_essai.hpp"
#include "outils_page.hpp"  // généré depuis ui/e2e/outils-page.js
#include "plateforme/fenetre.hpp"
#include "profil.hpp"

// This is the process environment, copied by demarrer and passed as is to Xvfb.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both paths come from compile definitions; captures written to the build folder remain after the
// temporary folders are removed.
const fs::path dossier_construction = TOLVEX_DOSSIER_CONSTRUCTION;
const fs::path produit = TOLVEX_EXECUTABLE_PRODUIT;
// Path of this executable, set first in main and used to relaunch itself in window mode.
fs::path soi_meme;

// --- Côté fenêtre ---------------------------------------------------------------------------

int executer_comme_fenetre(const fs::path& script, const fs::path& capture) {
  // Start time for the duree_ms line printed when the page's script settles.
  const auto debut = std::chrono::steady_clock::now();
  // La table du produit : le démarrage de la page interroge aussi le serveur Wi-Fi local.
  const auto configuration = tolvex::configuration_embarquee();
  // On an empty result .value() throws, which ends this child without any RESULTAT line.
  const auto dossier = tolvex::dossier_profil(configuration.identifiant_application).value();
  // Waits up to 8 seconds for exclusive use of the profile. Anything but a first holder ends with
  // code 1, so this window only runs when it holds the profile alone.
  const auto profil = tolvex::plateforme::ProfilExclusif::prendre(dossier, std::chrono::seconds(8));
  if (!profil || profil->issue() != tolvex::plateforme::IssueProfil::premiere) {
    std::printf("ERREUR profil déjà tenu\n");
    return 1;
  }
  // Host commands are registered against the profile folder; runtime_wifi is declared here so it
  // lives through the whole window run below.
  tolvex::TableCommandes commandes;
  tolvex::enregistrer_commandes_hote(commandes, dossier);
  tolvex::lan::RuntimeWifi runtime_wifi;
  tolvex::lan::enregistrer_commandes_wifi(commandes, runtime_wifi);
  int code = 1;
  // The test window receives the script text, the capture path and a callback that gets either the
  // script's returned string or an error. code stays 1 unless a result arrives.
  tolvex::plateforme::EssaiFenetre essai{
      essai::lire_fichier(script), capture, [&](std::expected<std::string, std::string> resultat) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut)
                .count();
        // These printed lines are what the driver reads: resultat_page looks for "RESULTAT "
        // followed by the JSON text.
        std::printf("duree_ms %lld\n", static_cast<long long>(ms));
        if (resultat) {
          std::printf("RESULTAT %s\n", resultat->c_str());
          code = 0;
        } else {
          std::printf("ERREUR %s\n", resultat.error().c_str());
        }
      }};
  // executer_fenetre returns when the window ends; its own failure is printed as another ERREUR
  // line.
  const auto r = tolvex::plateforme::executer_fenetre(configuration, commandes, *profil, &essai);
  if (!r) std::printf("ERREUR %s\n", r.error().c_str());
  // Standard output goes to a file set up by the driver, so it is flushed before the exit code is
  // returned.
  std::fflush(stdout);
  return code;
}

// --- Côté pilote ----------------------------------------------------------------------------

struct Sortie {
  // code is -1 when the process could not start or did not exit normally; after a failed start,
  // erreurs holds the spawn message.
  int code = -1;
  std::string sortie;
  std::string erreurs;
};

// Démarre un processus avec l'environnement courant modifié (valeur vide : variable retirée),
// sorties dans `dossier` ; -1 en cas d'échec, le message dans `erreur`.
pid_t demarrer(const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& modifications, const fs::path& dossier,
               std::string& erreur) {
  // Drops every inherited variable named in modifications, then adds back only the non-empty
  // values, so an empty string removes a variable. Example: {"XDG_DATA_HOME", ""} leaves the child
  // with no XDG_DATA_HOME at all.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (!modifications.contains(v.substr(0, v.find('=')))) env.push_back(v);
  }
  for (const auto& [nom, valeur] : modifications) {
    if (!valeur.empty()) env.push_back(nom + "=" + valeur);
  }
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  // Mutable copies are needed because argv takes char* pointers into them; env and args must
  // outlive posix_spawn.
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto sortie = dossier / "sortie.txt";
  const auto erreurs = dossier / "erreurs.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output and error are truncated at each start, so two processes sharing one folder overwrite
  // each other's files.
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so argv[0] must be a full path, as soi_meme, produit and
  // /usr/bin/pdfinfo are.
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) {
    // posix_spawn returns the error number itself rather than setting errno.
    erreur = std::strerror(e);
    return -1;
  }
  return pid;
}

// Attend la fin de `pid` (tué au bout de 90 s) et relit ses sorties.
Sortie attendre(pid_t pid, const fs::path& dossier) {
  const auto sortie = dossier / "sortie.txt";
  const auto erreurs = dossier / "erreurs.txt";
  Sortie s;
  int statut = 0;
  // Polls every 20 ms with WNOHANG so the 90-second limit can be enforced; past it the child is
  // killed with SIGKILL and then reaped.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (waitpid(pid, &statut, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limite) {
      kill(pid, SIGKILL);
      waitpid(pid, &statut, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A killed or signalled child gives -1. The output files are read anyway, so a timeout still
  // shows what the child printed.
  s.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  s.sortie = essai::lire_fichier(sortie);
  s.erreurs = essai::lire_fichier(erreurs);
  return s;
}

Sortie lancer(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& modifications, const fs::path& dossier) {
  std::string erreur;
  const pid_t pid = demarrer(arguments, modifications, dossier, erreur);
  // A start failure becomes a Sortie with code -1 and the message in erreurs.
  if (pid < 0) return {-1, {}, erreur};
  return attendre(pid, dossier);
}

// Premier enfant vivant de `parent` dont le nom commence par `nom`, autre que `exclu`, attendu
// jusqu'à `delai` (lu dans /proc/<pid>/stat : « pid (nom) état ppid … »).
std::optional<pid_t> attendre_enfant(pid_t parent, std::string_view nom, pid_t exclu,
                                     std::chrono::milliseconds delai = std::chrono::seconds(60)) {
  // Scans /proc every 50 ms until the deadline, each numeric entry being one process.
  const auto limite = std::chrono::steady_clock::now() + delai;
  while (std::chrono::steady_clock::now() < limite) {
    for (const auto& entree : fs::directory_iterator("/proc")) {
      const auto dossier_pid = entree.path().filename().string();
      pid_t pid = 0;
      // Entries that are not numbers, such as self, fail from_chars and are skipped, as is the
      // excluded pid.
      if (std::from_chars(dossier_pid.data(), dossier_pid.data() + dossier_pid.size(), pid).ec !=
              std::errc{} ||
          pid == exclu) {
        continue;
      }
      const std::string stat = essai::lire_fichier(entree.path() / "stat");
      const auto ouvrante = stat.find('(');
      // The name is taken between the first '(' and the last ')' because the name itself may hold
      // spaces or parentheses.
      const auto fermante = stat.rfind(')');
      // fermante + 4 must fall inside the text, since a space, the one-letter state and another
      // space follow ')' before the parent pid.
      if (ouvrante == std::string::npos || fermante == std::string::npos || fermante + 4 >= stat.size())
        continue;
      // Example: for "42 (WebKitWebProces) S 17 …" the state is 'S' and the parent pid read from
      // the rest is 17.
      const char etat = stat[fermante + 2];
      const std::string_view reste = std::string_view(stat).substr(fermante + 4);
      pid_t ppid = 0;
      std::from_chars(reste.data(), reste.data() + reste.size(), ppid);
      // Zombies ('Z') are ignored, so a killed child not yet reaped is never taken for a new one.
      if (ppid == parent && etat != 'Z' &&
          std::string_view(stat).substr(ouvrante + 1, fermante - ouvrante - 1).starts_with(nom)) {
        return pid;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

// Le texte rendu par le script de la page, lu comme JSON.
json resultat_page(const Sortie& s) {
  // Only the first RESULTAT line counts. Without one the test is marked failed with the exit code
  // and both outputs, and an empty object comes back.
  const auto debut = s.sortie.find("RESULTAT ");
  if (debut == std::string::npos) {
    ADD_FAILURE() << "code " << s.code << "\n" << s.sortie << "\n" << s.erreurs;
    return json::object();
  }
  const auto fin = s.sortie.find('\n', debut);
  // 9 is the length of "RESULTAT ". When no newline follows, fin is npos and substr takes the
  // rest. Parsing without exceptions turns bad JSON into a discarded value, which is reported and
  // returned as is.
  const auto valeur = json::parse(s.sortie.substr(debut + 9, fin - debut - 9), nullptr, false);
  if (valeur.is_discarded()) ADD_FAILURE() << s.sortie;
  return valeur;
}

// Each test gets a fresh home folder and scratch folder, both removed at its end. Every window a
// test starts shares that home, which is how data persists between its runs.
class FenetreReelle : public ::testing::Test {
 protected:
  // Writes the script to script.js in the scratch folder, then starts this executable in window
  // mode with the capture path.
  Sortie executer_page(const std::string& script, const fs::path& capture,
                       std::map<std::string, std::string> environnement = {}) {
    const auto fichier = temporaire.chemin() / "script.js";
    std::ofstream(fichier) << script;
    // merge keeps keys the caller already set, so a caller's value wins over these defaults. The
    // empty values remove XDG_DATA_HOME and XDG_DOCUMENTS_DIR so data and Documents follow HOME,
    // and NO_AT_BRIDGE=1 turns off the GTK accessibility bridge.
    environnement.merge(std::map<std::string, std::string>{{"HOME", maison.chemin().string()},
                                                           {"XDG_DATA_HOME", ""},
                                                           {"XDG_DOCUMENTS_DIR", ""},
                                                           {"NO_AT_BRIDGE", "1"}});
    auto s = lancer({soi_meme.string(), "--fenetre", fichier.string(), capture.string()}, environnement,
                    temporaire.chemin());
    // The child's output is echoed so timings and results appear in the test log.
    std::printf("%s", s.sortie.c_str());
    return s;
  }

  essai::DossierTemporaire maison;
  essai::DossierTemporaire temporaire;
};

// Les octets 0 à 255, que la page envoie en Base64.
std::string octets_essai() {
  // Matches the Uint8Array of 0 to 255 that the first script encodes, so the saved file must equal
  // it byte for byte.
  std::string octets;
  for (int i = 0; i < 256; ++i) octets += static_cast<char>(i);
  return octets;
}

// The first window records its origin, secure context, WebCrypto presence and title, and saves the
// 256 bytes through the bridge with a newline inside the Base64. It collects three rejection
// messages, writes IndexedDB, localStorage and sessionStorage, then tries to leave for an outside
// site and reports where it is 300 ms later.
constexpr const char* script_premier_lancement = R"JS(
const r = {};
r.origine = location.origin;
r.securise = isSecureContext;
r.webcrypto = typeof crypto.subtle?.digest === 'function' && typeof crypto.randomUUID === 'function';
r.titre = document.title;
const octets = Uint8Array.from({ length: 256 }, (_, i) => i);
const b64 = btoa(String.fromCharCode(...octets));
const { invoke } = window.__TOLVEX__;
r.chemin = await invoke('enregistrer_fichier_local', {
  dossierApp: 'TOLVEX Orsenne', nomFichier: 'essai fenêtre.bin',
  contenuBase64: b64.slice(0, 100) + '\n' + b64.slice(100), ouvrirApres: false });
const rejet = async (nom, args) => { try { await invoke(nom, args); return 'accepté'; } catch (e) { return e.message; } };
r.invalide = await rejet('enregistrer_fichier_local', { dossierApp: 'x', nomFichier: 'y', contenuBase64: 'QU*D', ouvrirApres: false });
r.inconnue = await rejet('effacer_tout', {});
r.sansUrl = await rejet('ouvrir_url_externe', {});
await new Promise((ok, ko) => {
  const ouverture = indexedDB.open('essai-persistance', 1);
  ouverture.onupgradeneeded = () => ouverture.result.createObjectStore('fiches');
  ouverture.onerror = () => ko(ouverture.error);
  ouverture.onsuccess = () => {
    const base = ouverture.result;
    const tx = base.transaction('fiches', 'readwrite');
    tx.objectStore('fiches').put({ texte: 'conservé', n: 42 }, 'cle');
    tx.oncomplete = () => { base.close(); ok(); };
    tx.onerror = () => ko(tx.error);
  };
});
localStorage.setItem('tolvex-essai', 'local');
sessionStorage.setItem('tolvex-essai', 'session');
location.href = 'https://example.org/';
await new Promise((ok) => setTimeout(ok, 300));
r.apresNavigation = location.href;
return JSON.stringify(r);
)JS";

// Run in a second process on the same home folder, it reads back the IndexedDB record and both
// storages.
constexpr const char* script_second_lancement = R"JS(
const fiche = await new Promise((ok, ko) => {
  const ouverture = indexedDB.open('essai-persistance', 1);
  ouverture.onerror = () => ko(ouverture.error);
  ouverture.onupgradeneeded = () => ouverture.result.createObjectStore('fiches');
  ouverture.onsuccess = () => {
    const lecture = ouverture.result.transaction('fiches').objectStore('fiches').get('cle');
    lecture.onsuccess = () => ok(lecture.result ?? null);
    lecture.onerror = () => ko(lecture.error);
  };
});
return JSON.stringify({
  fiche,
  local: localStorage.getItem('tolvex-essai'),
  session: sessionStorage.getItem('tolvex-essai'),
});
)JS";

// Empreinte de référence du PIN par OpenSSL : PBKDF2-HMAC-SHA-256, 600 000 itérations.
std::string empreinte_openssl(std::string_view secret, std::string_view sel_hex) {
  std::vector<unsigned char> sel;
  // Reads the salt two hex digits at a time and ignores an odd trailing digit. Example: "0a0b"
  // gives the bytes 0x0a and 0x0b.
  for (std::size_t i = 0; i + 1 < sel_hex.size(); i += 2) {
    unsigned octet = 0;
    std::from_chars(sel_hex.data() + i, sel_hex.data() + i + 2, octet, 16);
    sel.push_back(static_cast<unsigned char>(octet));
  }
  unsigned char sortie[32];
  // 32 output bytes is the SHA-256 size; if OpenSSL fails, an empty string is returned and a
  // comparison with a stored hash fails.
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), sel.data(),
                        static_cast<int>(sel.size()), 600'000, EVP_sha256(), sizeof sortie, sortie) != 1) {
    return {};
  }
  std::string hex;
  for (const unsigned char o : sortie) {
    constexpr const char* chiffres = "0123456789abcdef";
    // Each byte gives two lowercase hex digits, high half first, the same form as the page's hex
    // helper.
    hex += chiffres[o >> 4];
    hex += chiffres[o & 0xf];
  }
  return hex;
}

// Gestes d'une personne dans la page (attendre, champ, saisir, cliquer, lireStore…) : `outils_page`,
// tiré de ui/e2e/outils-page.js par CMake (outils_page.hpp), placé devant les scripts qui suivent.

// Premier lancement : l'écran de configuration, l'étape 1 remplie (brouillon gardé, sans le PIN).
constexpr const char* script_configuration_etape1 = R"JS(
await attendre(() => texteVisible("Initialisation de l'appareil maître"), 'écran de configuration');
const r = { configurationMs: Math.round(performance.now()) };
r.identifiantDefaut = champ('Identifiant du Propriétaire *').value;
r.paysDefaut = champ('Pays et devise (CFA / RDC hors ligne) *').value;
saisir(champ('Identifiant du Propriétaire *'), ' Joseph.K ');
saisir(champ('Code PIN personnel (6 chiffres) *'), '73a9150');
r.pinFiltre = champ('Code PIN personnel (6 chiffres) *').value;
choisir(champ('Pays et devise (CFA / RDC hors ligne) *'), 'CD');
await attendre(() => (localStorage.getItem('tolvex-assistant-draft-v1') ?? '').includes('"CD"'), 'brouillon');
r.brouillon = JSON.parse(localStorage.getItem('tolvex-assistant-draft-v1'));
return JSON.stringify(r);
)JS";

// Second lancement : brouillon repris, PIN ressaisi, seconde étape, création, tableau de bord ;
// journal vérifié à l'écran, puis durée d'une empreinte (WebCrypto et worker livré).
constexpr const char* script_configuration_creation = R"JS(
await attendre(() => texteVisible("Initialisation de l'appareil maître"), 'écran de configuration');
const r = {};
r.identifiantRepris = champ('Identifiant du Propriétaire *').value;
r.paysRepris = champ('Pays et devise (CFA / RDC hors ligne) *').value;
r.pinRepris = champ('Code PIN personnel (6 chiffres) *').value;

// Les workers créés par la page, observés sans rien changer à leur travail.
const travailleurs = [];
r.worker = { crees: 0, reponses: 0, erreurs: 0 };
const WorkerNatif = window.Worker;
window.Worker = class extends WorkerNatif {
  constructor(...args) {
    super(...args);
    travailleurs.push(this);
    r.worker.crees++;
    this.addEventListener('message', () => r.worker.reponses++);
    this.addEventListener('error', () => r.worker.erreurs++);
  }
};

saisir(champ('Code PIN personnel (6 chiffres) *'), '739150');
cliquer('Configurer ma structure');
await attendre(() => champ('Nom de votre structure'), 'seconde étape');
saisir(champ('Nom de votre structure'), 'Cabinet Visa Kinshasa');
saisir(champ('Nom complet du signataire'), 'Joseph Kabasele');
r.creationMs = await cliquerJusquAccueil('Créer le compte et démarrer', 'Tableau de bord — Cabinet Visa Kinshasa');

r.journal = (await lireStore('journal')).map(({ action, utilisateur, cible, details }) => ({ action, utilisateur, cible, details }));
r.comptes = (await lireStore('comptes')).map(({ identifiant, nom_complet, role, actif, sel_hex, pin_hash_hex }) =>
  ({ identifiant, nom_complet, role, actif, sel_hex, pin_hash_hex }));
const { valeur } = (await lireStore('parametres')).find((p) => p.cle === 'structure');
r.structure = { nomOrganisme: valeur.nomOrganisme, paysCode: valeur.paysCode, devise: valeur.devise, signataireNom: valeur.signataireNom };
// Le brouillon s'efface une fois la création finie (le recomptage des fiches la termine).
await attendre(() => localStorage.getItem('tolvex-assistant-draft-v1') === null, 'brouillon effacé');
r.etatWifi = JSON.parse(await window.__TOLVEX__.invoke('etat_serveur_wifi'));

// Le journal à l'écran, vérifié par la chaîne SHA-256, puis retour à l'accueil.
cliquer('Audit', document.querySelector('nav[aria-label="Navigation latérale"]'));
await attendre(() => document.querySelectorAll('.tx-journal__tableau tbody tr').length === 1, 'ligne du journal');
cliquer("Vérifier l'intégrité SHA-256");
await attendre(() => texteVisible('Chaîne SHA-256 intacte (1 entrées).'), 'vérification du journal');
r.journalVerifie = true;
cliquer('Accueil', document.querySelector('nav[aria-label="Navigation latérale"]'));
await attendre(() => titreAccueil().startsWith('Tableau de bord — '), "retour à l'accueil");

// Une empreinte : 600 000 itérations, sel 00 01 … 0f ; la meilleure de trois après une chauffe.
const meilleure = async (calcul) => {
  let resultat = await calcul();
  let duree = Infinity;
  for (let i = 0; i < 3; i++) {
    const debut = performance.now();
    resultat = await calcul();
    duree = Math.min(duree, performance.now() - debut);
  }
  return { ms: Math.round(duree), hex: resultat };
};
const selHex = '000102030405060708090a0b0c0d0e0f';
const hex = (octets) => [...new Uint8Array(octets)].map((o) => o.toString(16).padStart(2, '0')).join('');
r.webcrypto = await meilleure(async () => {
  const cle = await crypto.subtle.importKey('raw', new TextEncoder().encode('482913'), 'PBKDF2', false, ['deriveBits']);
  const sel = Uint8Array.from(selHex.match(/../g), (o) => parseInt(o, 16));
  return hex(await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations: 600000 }, cle, 256));
});
const travailleur = travailleurs[0];
let numero = 1e9;
r.travailleur = travailleur ? await meilleure(() => new Promise((ok, ko) => {
  const attendu = ++numero;
  const reponse = (e) => {
    if (e.data.numero !== attendu) return;
    travailleur.removeEventListener('message', reponse);
    if ('empreinte' in e.data) ok(e.data.empreinte); else ko(new Error(e.data.erreur));
  };
  travailleur.addEventListener('message', reponse);
  travailleur.postMessage({ numero: attendu, secret: '482913', selHex, iterations: 600000 });
})) : null;
return JSON.stringify(r);
)JS";

// Troisième lancement : session neuve, donc l'écran de verrouillage ; PIN erroné puis le bon.
constexpr const char* script_deverrouillage = R"JS(
const raison = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
await attendre(() => texteVisible(raison), 'écran de verrouillage');
const r = { verrouMs: Math.round(performance.now()) };
r.compte = champ('Compte *').value;
saisir(champ('Code PIN (6 chiffres) *'), '000000');
await pause(50);
cliquer("Déverrouiller l'application");
await attendre(() => document.querySelector('[role="alert"]'), 'message de PIN erroné');
r.erreur = document.querySelector('[role="alert"]').textContent.trim();
await attendre(() => champ('Code PIN (6 chiffres) *').value === '' && !champ('Code PIN (6 chiffres) *').disabled, 'champ vidé');
saisir(champ('Code PIN (6 chiffres) *'), '739150');
r.deverrouillageMs = await cliquerJusquAccueil("Déverrouiller l'application", 'Tableau de bord — Cabinet Visa Kinshasa');
r.accueilMs = Math.round(performance.now());
return JSON.stringify(r);
)JS";

// Un propriétaire, les exemples, puis « Exporter PDF » sur la fiche d'un dossier : le PDF est
// enregistré par l'hôte dans les Documents et son chemin annoncé dans la barre d'information.
constexpr const char* script_export_pdf = R"JS(
await proprietaireAvecExemples('Cabinet Visa Pointe-Noire');
const nav = document.querySelector('nav[aria-label="Navigation latérale"]');
const entree = [...nav.querySelectorAll('button')].find((b) => b.innerText.includes('Demandes'));
entree.click();
await attendre(() => bouton('Ouvrir'), 'liste des demandes');
cliquer('Ouvrir');
await attendre(() => bouton('Exporter PDF'), 'fiche ouverte');
const debut = performance.now();
cliquer('Exporter PDF');
const message = await attendre(() => {
  const barre = document.querySelector('.tx-barre-info__texte');
  return barre && barre.textContent.startsWith('Fichier enregistré dans : ') ? barre.textContent : null;
}, 'message d\'export');
return JSON.stringify({ message, premierDocumentMs: Math.round(performance.now() - debut) });
)JS";

// Un propriétaire et les exemples ; rend le repère des données une fois que l'hôte le tient.
constexpr const char* script_repere_tenu = R"JS(
await proprietaireAvecExemples('Cabinet Visa Brazzaville');
const { invoke } = window.__TOLVEX__;
let lu = null;
await attendre(() => {
  void invoke('lire_repere_donnees').then((r) => { lu = r; });
  return lu?.repere && Object.values(lu.repere.compteurs).some((n) => n > 0);
}, 'repère des données');
return JSON.stringify(lu);
)JS";

// Le fichier de la base a disparu : l'écran de récupération, puis « Repartir de zéro » confirmé.
constexpr const char* script_recuperation = R"JS(
await attendre(() => texteVisible('Données introuvables'), 'écran de récupération');
const r = { texte: document.querySelector('main').innerText };
r.restaurer = !!document.querySelector('input[type=file]') && texteVisible('Restaurer une sauvegarde');
cliquer('Repartir de zéro');
await attendre(() => bouton('Confirmer : repartir de zéro'), 'confirmation');
r.configurationAvantConfirmation = texteVisible("Initialisation de l'appareil maître");
cliquer('Confirmer : repartir de zéro');
await attendre(() => texteVisible("Initialisation de l'appareil maître"), 'écran de configuration');
return JSON.stringify(r);
)JS";

// Base abîmée : l'écran français, jamais le texte brut du moteur en titre.
constexpr const char* script_base_illisible = R"JS(
await attendre(() => texteVisible("Vos données n'ont pas pu être ouvertes"), 'écran de démarrage impossible');
const alerte = document.querySelector('[role="alert"]').textContent;
return JSON.stringify({
  alerte,
  texte: document.querySelector('main').innerText,
  detail: document.querySelector('details p').textContent,
  boutons: [...document.querySelectorAll('main button, main label.tx-bouton')].map((b) => b.innerText.trim()),
});
)JS";

// Fiche ouverte, curseur dans « Durée séjour » ; l'essai tape ensuite au vrai clavier (XTest) :
// Tab, 50000, Tab, 7, Tab, à 10 ms par touche. La page attend que « Déjà réglé » soit quittée.
constexpr const char* script_frappe_rapide = R"JS(
await proprietaireAvecExemples('Cabinet Visa Dolisie');
const nav = document.querySelector('nav[aria-label="Navigation latérale"]');
[...nav.querySelectorAll('button')].find((b) => b.innerText.includes('Demandes')).click();
await attendre(() => [...document.querySelectorAll('tbody tr')].find((l) => l.innerText.includes('KRN-2026-001')), 'liste');
[...[...document.querySelectorAll('tbody tr')].find((l) => l.innerText.includes('KRN-2026-001')).querySelectorAll('button')]
  .find((b) => (b.getAttribute('aria-label') ?? b.innerText.trim()) === 'Modifier').click();
const parDebut = (debut) => {
  const libelle = [...document.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(debut));
  return libelle && (libelle.querySelector('input') ?? document.getElementById(libelle.htmlFor));
};
await attendre(() => parDebut('Frais visa & centre')?.value === '85 000', 'fiche ouverte');
const regle = parDebut('Déjà réglé');
const quittee = new Promise((ok) => regle.addEventListener('focusout', ok, { once: true }));
let entree = false;
regle.addEventListener('focusin', () => { entree = true; }, { once: true });
parDebut('Durée séjour').focus();
await window.__TOLVEX__.invoke('enregistrer_fichier_local', {
  dossierApp: 'TOLVEX Orsenne', nomFichier: 'pret.txt', contenuBase64: '', ouvrirApres: false });
await Promise.race([quittee, pause(30000)]);
return JSON.stringify({ entree, frais: parDebut('Frais visa & centre').value, regle: regle.value });
)JS";

}  // namespace

TEST_F(FenetreReelle, PontFichierEtPersistanceEntreDeuxProcessus) {
  // The old capture is removed first so the exists check below proves this run wrote it.
  const auto capture = dossier_construction / "fenetre-principale.png";
  fs::remove(capture);
  const auto premier = executer_page(script_premier_lancement, capture);
  ASSERT_EQ(premier.code, 0) << premier.sortie << premier.erreurs;
  const json r = resultat_page(premier);

  // The page must be served from the app's own scheme and be a secure context, since crypto.subtle
  // only exists there.
  EXPECT_EQ(r.value("origine", ""), "tolvex://app");
  EXPECT_EQ(r.value("securise", false), true);
  EXPECT_EQ(r.value("webcrypto", false), true);
  EXPECT_EQ(r.value("titre", ""), "TOLVEX Orsenne — Application hors ligne TOLVEX");

  // The name asked for was "essai fenêtre.bin"; the expected name shows the host replaced the 'ê'
  // with '_'.
  const fs::path attendu = maison.chemin() / "Documents" / "TOLVEX Orsenne" / "essai fen_tre.bin";
  EXPECT_EQ(r.value("chemin", ""), attendu.string());
  // The file must hold all 256 bytes even though the Base64 text carried a newline after its 100th
  // character.
  EXPECT_EQ(essai::lire_fichier(attendu), octets_essai());
  // "QU*D" holds a non-Base64 character, and the bridge's message comes back as the rejection
  // text.
  EXPECT_EQ(r.value("invalide", ""), "Caractère base64 invalide");
  EXPECT_NE(r.value("inconnue", "").find("effacer_tout"), std::string::npos) << r.dump();
  EXPECT_NE(r.value("sansUrl", "").find("« url »"), std::string::npos) << r.dump();
  // Navigation to an outside address must not leave the app; 300 ms later the page is still on its
  // own index.
  EXPECT_EQ(r.value("apresNavigation", ""), "tolvex://app/index.html");

  ASSERT_TRUE(fs::exists(capture));
  // Bytes 1 to 3 of a PNG file spell PNG, after the signature's first byte.
  EXPECT_EQ(essai::lire_fichier(capture).substr(1, 3), "PNG");
  // Les données de la vue web vivent sous l'identifiant de l'application, pas sous le nom de
  // l'exécutable.
  EXPECT_TRUE(fs::is_directory(maison.chemin() / ".local/share/com.tolvex.orsenne/vue-web"));

  // A second process on the same home folder, with its capture kept in the scratch folder.
  const auto second = executer_page(script_second_lancement, temporaire.chemin() / "second.png");
  ASSERT_EQ(second.code, 0) << second.sortie << second.erreurs;
  const json s = resultat_page(second);
  // IndexedDB and localStorage must survive the restart, while sessionStorage must come back null
  // in the new session.
  EXPECT_EQ(s["fiche"], (json{{"texte", "conservé"}, {"n", 42}})) << s.dump();
  EXPECT_EQ(s["local"], "local");
  EXPECT_TRUE(s["session"].is_null()) << s.dump();
}

// Serveur X sans affichage à l'écran donné (« 1366x768x24 »), arrêté avec l'objet ; Xvfb choisit
// lui-même un numéro d'affichage libre et l'écrit sur le tube (-displayfd).
class EcranVirtuel {
 public:
  // On any failure, pid_ stays -1 or the display stays empty, which the tests check before use.
  explicit EcranVirtuel(const std::string& ecran) {
    int tube[2];
    if (pipe(tube) != 0) return;
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(tube[1]), "-screen", "0", ecran, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // The parent closes its write end so the read below sees end of file if Xvfb exits without
    // writing.
    close(tube[1]);
    std::string lu;
    char c = 0;
    while (pid_ > 0 && read(tube[0], &c, 1) == 1 && c != '\n') lu += c;
    close(tube[0]);
    // Example: reading "99" gives the display ":99".
    if (!lu.empty()) affichage_ = ":" + lu;
  }
  ~EcranVirtuel() {
    // Stops the server with SIGTERM and reaps it; nothing is done if it never started.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  EcranVirtuel(const EcranVirtuel&) = delete;
  EcranVirtuel& operator=(const EcranVirtuel&) = delete;

  // « :N », vide si le serveur n'a pas démarré.
  const std::string& affichage() const { return affichage_; }

 private:
  pid_t pid_ = -1;
  std::string affichage_;
};

// Sur l'écran d'un portable courant (1366×768), la fenêtre s'ouvre dans l'écran : 1200×800 en
// déborderait par le bas.
TEST_F(FenetreReelle, PremiereTailleAjusteeALEcranDuPortable) {
  // A 1366 by 768 screen at 24-bit depth, the laptop size under test.
  const EcranVirtuel ecran("1366x768x24");
  ASSERT_FALSE(ecran.affichage().empty()) << "Xvfb n'a pas démarré";
  // Below, WAYLAND_DISPLAY is removed so GTK uses the Xvfb display given in DISPLAY.
  const auto capture = dossier_construction / "fenetre-1366x768.png";
  // Capture de l'écran de premier démarrage tel qu'il paraît dans cette fenêtre.
  const auto s =
      executer_page(std::string(outils_page) +
                        "await attendre(() => texteVisible(\"Initialisation de l'appareil maître\"), "
                        "'premier démarrage');\n"
                        "return JSON.stringify({ largeur: innerWidth, hauteur: innerHeight, ecran: "
                        "[screen.width, screen.height] });",
                    capture, {{"DISPLAY", ecran.affichage()}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(s.code, 0) << s.sortie << s.erreurs;
  const json r = resultat_page(s);
  // The page must see the virtual screen. The width stays 1200, and the height must fit within 768
  // minus 40 pixels while being at least 560.
  EXPECT_EQ(r["ecran"], json::array({1366, 768})) << r.dump();
  EXPECT_EQ(r.value("largeur", 0), 1200) << r.dump();
  EXPECT_LE(r.value("hauteur", 0), 768 - 40) << r.dump();
  EXPECT_GE(r.value("hauteur", 0), 560) << r.dump();
}

TEST_F(FenetreReelle, PremierDemarrageConfigurationPuisDeverrouillageParPin) {
  // outils_page is placed before each script so helpers such as attendre, champ and saisir exist
  // in the page.
  const auto outils = std::string(outils_page);

  const auto capture_configuration = dossier_construction / "fenetre-configuration.png";
  // The first run fills step 1 only and ends, leaving its draft in localStorage.
  const auto premier = executer_page(outils + script_configuration_etape1, capture_configuration);
  ASSERT_EQ(premier.code, 0) << premier.sortie << premier.erreurs;
  const json p = resultat_page(premier);
  EXPECT_EQ(p.value("identifiantDefaut", ""), "proprietaire");
  EXPECT_EQ(p.value("paysDefaut", ""), "CG");
  // The letter in "73a9150" is filtered out of the PIN field, leaving "739150".
  EXPECT_EQ(p.value("pinFiltre", ""), "739150");
  EXPECT_EQ(p["brouillon"].value("identifiant", ""), " Joseph.K ");
  // The draft keeps the identifier with its spaces but must hold no PIN.
  EXPECT_FALSE(p["brouillon"].contains("pin")) << p.dump();
  EXPECT_TRUE(fs::exists(capture_configuration));

  const auto capture_accueil = dossier_construction / "fenetre-accueil.png";
  fs::remove(capture_accueil);
  // The second process reloads the draft, retypes the PIN and creates the account.
  const auto second = executer_page(outils + script_configuration_creation, capture_accueil);
  ASSERT_EQ(second.code, 0) << second.sortie << second.erreurs;
  const json c = resultat_page(second);
  // Brouillon repris d'un processus à l'autre, jamais le PIN.
  EXPECT_EQ(c.value("identifiantRepris", ""), " Joseph.K ");
  EXPECT_EQ(c.value("paysRepris", ""), "CD");
  // The "?" default makes a missing field fail instead of passing as empty.
  EXPECT_EQ(c.value("pinRepris", "?"), "");

  // Exactly one journal entry, the initialisation, with the identifier stripped of its surrounding
  // spaces.
  EXPECT_EQ(c["journal"], (json::array({{{"action", "INITIALISATION"},
                                         {"utilisateur", "Joseph.K"},
                                         {"cible", "appareil_maitre"},
                                         {"details", "Cabinet Visa Kinshasa"}}})))
      << c.dump();
  EXPECT_EQ(c.value("journalVerifie", false), true);
  ASSERT_EQ(c["comptes"].size(), 1u) << c.dump();
  const json& compte = c["comptes"][0];
  EXPECT_EQ(compte.value("identifiant", ""), "Joseph.K");
  EXPECT_EQ(compte.value("nom_complet", ""), "Joseph Kabasele");
  EXPECT_EQ(compte.value("role", ""), "proprietaire");
  EXPECT_EQ(compte.value("actif", false), true);
  // L'empreinte stockée par la fenêtre a les bits d'OpenSSL.
  EXPECT_EQ(compte.value("pin_hash_hex", ""), empreinte_openssl("739150", compte.value("sel_hex", "")));
  // Country code CD is stored with currency CDF.
  EXPECT_EQ(c["structure"], (json{{"nomOrganisme", "Cabinet Visa Kinshasa"},
                                  {"paysCode", "CD"},
                                  {"devise", "CDF"},
                                  {"signataireNom", "Joseph Kabasele"}}));
  // After creation the Wi-Fi server is reported off with an empty base URL; the true and "?"
  // defaults make missing fields fail.
  EXPECT_EQ(c["etatWifi"].value("actif", true), false) << c.dump();
  EXPECT_EQ(c["etatWifi"].value("url_base", "?"), "") << c.dump();

  // L'empreinte du PIN passe par le worker livré, qui répond dans la fenêtre.
  EXPECT_EQ(c["worker"].value("crees", 0), 1) << c.dump();
  EXPECT_EQ(c["worker"].value("erreurs", -1), 0) << c.dump();
  EXPECT_GE(c["worker"].value("reponses", 0), 1) << c.dump();
  // Both the WebCrypto result and the worker's must equal the OpenSSL reference for PIN 482913 and
  // salt bytes 00 to 0f.
  const auto reference = empreinte_openssl("482913", "009e604a6e419cd6a010ed980eea3d8a");
  EXPECT_EQ(c["webcrypto"].value("hex", ""), reference);
  ASSERT_TRUE(c["travailleur"].is_object()) << c.dump();
  EXPECT_EQ(c["travailleur"].value("hex", ""), reference);
  ASSERT_TRUE(fs::exists(capture_accueil));
  EXPECT_EQ(essai::lire_fichier(capture_accueil).substr(1, 3), "PNG");

  // The third process starts a new session, so the lock screen appears; the script tries a wrong
  // PIN first, then the right one.
  const auto troisieme =
      executer_page(outils + script_deverrouillage, temporaire.chemin() / "deverrouillage.png");
  ASSERT_EQ(troisieme.code, 0) << troisieme.sortie << troisieme.erreurs;
  const json d = resultat_page(troisieme);
  EXPECT_EQ(d.value("compte", ""), "Joseph.K");
  EXPECT_EQ(d.value("erreur", ""), "Code PIN incorrect. Veuillez réessayer.");

  // Timings from the three runs are printed for reading and never checked; a missing value shows
  // as -1.
  std::printf(
      "mesure — fenêtre : écran de configuration à %d ms du lancement de la page ; création du "
      "propriétaire (clic → tableau de bord) %d ms\n"
      "mesure — fenêtre : empreinte PBKDF2-SHA-256 600 000 itérations, crypto.subtle %d ms, "
      "worker livré %d ms\n"
      "mesure — fenêtre : relance, écran de verrouillage à %d ms, déverrouillage %d ms, "
      "tableau de bord à %d ms du lancement de la page\n",
      p.value("configurationMs", -1), c.value("creationMs", -1), c["webcrypto"].value("ms", -1),
      c["travailleur"].value("ms", -1), d.value("verrouMs", -1), d.value("deverrouillageMs", -1),
      d.value("accueilMs", -1));
}

TEST_F(FenetreReelle, ExporterPdfEnregistreLaFicheDansDocuments) {
  // One window exports a PDF, and the host reports the saved path in the info bar.
  const auto s = executer_page(std::string(outils_page) + script_export_pdf,
                               dossier_construction / "fenetre-export-pdf.png");
  ASSERT_EQ(s.code, 0) << s.sortie << s.erreurs;
  const json r = resultat_page(s);
  const std::string message = r.value("message", "");
  const std::string prefixe = "Fichier enregistré dans : ";
  const std::string suffixe = " (Portrait (A4 vertical))";
  ASSERT_TRUE(message.starts_with(prefixe) && message.ends_with(suffixe)) << message;
  // The path lies between the fixed prefix and the orientation suffix. Example: "Fichier
  // enregistré dans : /h/Documents/TOLVEX Orsenne/x.pdf (Portrait (A4 vertical))" gives
  // /h/Documents/TOLVEX Orsenne/x.pdf.
  const fs::path chemin = message.substr(prefixe.size(), message.size() - prefixe.size() - suffixe.size());
  EXPECT_EQ(chemin.parent_path(), maison.chemin() / "Documents" / "TOLVEX Orsenne");
  EXPECT_TRUE(chemin.filename().string().starts_with("module1-portrait-")) << chemin;
  EXPECT_EQ(chemin.extension(), ".pdf");
  ASSERT_TRUE(fs::exists(chemin)) << chemin;
  EXPECT_TRUE(essai::lire_fichier(chemin).starts_with("%PDF-"));
  // pdfinfo (poppler-utils) lit une page A4 portrait.
  const auto info = lancer({"/usr/bin/pdfinfo", chemin.string()}, {}, temporaire.chemin());
  EXPECT_EQ(info.code, 0) << info.erreurs;
  // 595.28 by 841.89 points is the A4 size as pdfinfo prints it; the page line relies on pdfinfo's
  // fixed spacing.
  EXPECT_NE(info.sortie.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info.sortie;
  EXPECT_NE(info.sortie.find("Pages:           1\n"), std::string::npos) << info.sortie;
  std::printf("mesure — fenêtre : premier document de la session (écrivain chargé) %d ms\n",
              r.value("premierDocumentMs", -1));
}

// Le magasin disparaît alors que l'hôte sait que des données existaient : l'écran de récupération
// le dit (organisation, fiches, dossier) au lieu d'inviter à tout recréer ; une base abîmée
// donne l'écran français et reste en place.
TEST_F(FenetreReelle, BaseDisparueRecuperationPuisBaseAbimeeMessageFrancais) {
  const auto outils = std::string(outils_page);
  // The first run creates an owner with the examples and waits until the host holds the data
  // marker.
  const auto premier = executer_page(outils + script_repere_tenu, temporaire.chemin() / "repere.png");
  ASSERT_EQ(premier.code, 0) << premier.sortie << premier.erreurs;
  const json lu = resultat_page(premier);
  // The data folder is under HOME's .local/share because executer_page removes XDG_DATA_HOME.
  const fs::path dossier = maison.chemin() / ".local/share/com.tolvex.orsenne";
  EXPECT_EQ(lu.value("dossier", ""), dossier.string());
  EXPECT_EQ(lu["repere"].value("organisation", ""), "Cabinet Visa Brazzaville") << lu.dump();

  // Seuls les fichiers de la base IndexedDB sont retirés ; le reste du dossier reste en place.
  const auto fichiers_base = [&] {
    std::vector<fs::path> trouves;
    // Every file whose name starts with IndexedDB.sqlite3 is collected, so the SQLite side files
    // sharing that prefix go too.
    for (const auto& e : fs::recursive_directory_iterator(dossier / "vue-web")) {
      if (e.path().filename().string().starts_with("IndexedDB.sqlite3")) trouves.push_back(e.path());
    }
    return trouves;
  };
  // The base must exist before removal, or the recovery screen would have nothing to recover from.
  ASSERT_FALSE(fichiers_base().empty());
  for (const auto& f : fichiers_base()) fs::remove(f);

  const auto second =
      executer_page(outils + script_recuperation, dossier_construction / "fenetre-recuperation.png");
  ASSERT_EQ(second.code, 0) << second.sortie << second.erreurs;
  const json r = resultat_page(second);
  const std::string texte = r.value("texte", "");
  EXPECT_NE(texte.find("« Cabinet Visa Brazzaville »"), std::string::npos) << texte;
  EXPECT_NE(texte.find("Emplacement attendu des données : " + dossier.string()), std::string::npos) << texte;
  EXPECT_NE(texte.find("Au dernier comptage : "), std::string::npos) << texte;
  EXPECT_TRUE(r.value("restaurer", false)) << texte;
  // Before confirmation the setup screen must not be shown yet.
  EXPECT_FALSE(r.value("configurationAvantConfirmation", true));

  // La base recréée, abîmée : l'écran français ; le fichier reste tel quel. Le processus de
  // stockage de WebKit survit un moment à la fenêtre et peut encore écrire dans la base : on
  // attend qu'aucun processus ne la tienne ouverte avant de l'abîmer.
  const auto base = fichiers_base();
  ASSERT_FALSE(base.empty());
  // Looks through every process's open descriptors in /proc for a link to one of the base files;
  // ec turns unreadable entries into empty iterations.
  const auto base_ouverte = [&] {
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
      for (const auto& fd : fs::directory_iterator(proc.path() / "fd", ec)) {
        const auto cible = fs::read_symlink(fd.path(), ec);
        if (!ec && std::find(base.begin(), base.end(), cible) != base.end()) return true;
      }
    }
    return false;
  };
  // Waits at most 300 times 50 ms, that is 15 seconds.
  for (int i = 0; i < 300 && base_ouverte(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(base_ouverte()) << "la base reste ouverte par un processus de WebKit";
  // 64 KiB of 'x' replaces the main file and its side files are removed, so the next start finds
  // an unreadable base.
  const std::string abimee(64 * 1024, 'x');
  for (const auto& f : base) {
    if (f.filename() == "IndexedDB.sqlite3")
      std::ofstream(f, std::ios::binary | std::ios::trunc) << abimee;
    else
      fs::remove(f);
  }
  const auto troisieme =
      executer_page(outils + script_base_illisible, dossier_construction / "fenetre-base-illisible.png");
  ASSERT_EQ(troisieme.code, 0) << troisieme.sortie << troisieme.erreurs;
  const json b = resultat_page(troisieme);
  EXPECT_TRUE(b.value("alerte", "").starts_with("La base de données locale de TOLVEX Orsenne est illisible"))
      << b.dump();
  const std::string ecran = b.value("texte", "");
  EXPECT_NE(ecran.find("Emplacement des données : " + dossier.string()), std::string::npos) << ecran;
  EXPECT_NE(ecran.find("Rien n'a été effacé"), std::string::npos) << ecran;
  EXPECT_NE(ecran.find("antivirus"), std::string::npos) << ecran;
  // Only retry and restore are offered, with no button that recreates the data.
  EXPECT_EQ(b["boutons"], (json::array({"Réessayer", "Restaurer une sauvegarde"}))) << b.dump();
  std::printf("mesure — fenêtre : base abîmée, détail du moteur : %s\n", b.value("detail", "").c_str());
  // The damaged file must still hold exactly what was written.
  for (const auto& f : base) {
    if (f.filename() == "IndexedDB.sqlite3") {
      EXPECT_EQ(essai::lire_fichier(f), abimee);
    }
  }
}

// Vrai clavier (XTest sous Xvfb), 10 ms par touche : aucune touche perdue pendant que les zones
// numériques remettent leur valeur en forme (« 500 » pour « 50000 », « 17 » pour « 7 »).
TEST_F(FenetreReelle, FrappeRapideAuClavierDansLesZonesNumeriques) {
  const auto fichier = temporaire.chemin() / "script.js";
  std::ofstream(fichier) << std::string(outils_page) + script_frappe_rapide;
  std::string erreur;
  // Started with demarrer rather than executer_page because the driver must type while the window
  // is still running.
  const pid_t pid = demarrer(
      {soi_meme.string(), "--fenetre", fichier.string(), (temporaire.chemin() / "frappe.png").string()},
      {{"HOME", maison.chemin().string()},
       {"XDG_DATA_HOME", ""},
       {"XDG_DOCUMENTS_DIR", ""},
       {"NO_AT_BRIDGE", "1"}},
      temporaire.chemin(), erreur);
  ASSERT_GT(pid, 0) << erreur;
  // The page writes pret.txt once the cursor is in place, and typing waits for it.
  const auto pret = maison.chemin() / "Documents" / "TOLVEX Orsenne" / "pret.txt";
  // Waits up to 90 seconds for pret.txt, stopping early if the window printed anything, since it
  // only prints once it has ended.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // La page peut aussi échouer avant d'être prête : sa sortie le dit.
  while (!fs::exists(pret) && essai::lire_fichier(temporaire.chemin() / "sortie.txt").empty() &&
         std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(pret)) << essai::lire_fichier(temporaire.chemin() / "sortie.txt");
  // The keys reach the window through the real X server; a false return ends the test.
  ASSERT_TRUE(essai::taper_au_clavier({"Tab", "5", "0", "0", "0", "0", "Tab", "7", "Tab"},
                                      std::chrono::milliseconds(10), 600, 400));
  // attendre collects the window's result and kills it after 90 seconds if the page never leaves
  // the paid field.
  const auto s = attendre(pid, temporaire.chemin());
  ASSERT_EQ(s.code, 0) << s.sortie << s.erreurs;
  const json r = resultat_page(s);
  EXPECT_TRUE(r.value("entree", false)) << r.dump();
  // Every digit arrived: the fee field reformats 50000 with a space, and the paid field holds 7.
  EXPECT_EQ(r.value("frais", ""), "50 000") << r.dump();
  EXPECT_EQ(r.value("regle", ""), "7") << r.dump();
}

TEST(DemarrageProduit, SansAffichageLeProduitLeDitEtSortEnErreur) {
  const essai::DossierTemporaire dossier;
  // Without DISPLAY or WAYLAND_DISPLAY the product must exit non-zero and write its start-up error
  // on standard error.
  const auto s = lancer({produit.string()},
                        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", dossier.chemin().string()}},
                        dossier.chemin());
  EXPECT_NE(s.code, 0);
  EXPECT_TRUE(s.erreurs.starts_with("Erreur au démarrage de l'application TOLVEX")) << s.erreurs;
}

// Le processus web tué (plantage, manque de mémoire) : la fenêtre recharge sa page dans un
// nouveau processus web et l'hôte, serveur Wi-Fi compris, continue.
TEST(DemarrageProduit, ProcessusWebTueLaPageEstRechargeeEtLHoteContinue) {
  const essai::DossierTemporaire dossier;
  std::string erreur;
  // The product itself runs, not the window mode, with data and Documents under the temporary
  // HOME.
  const pid_t pid = demarrer({produit.string()},
                             {{"HOME", dossier.chemin().string()},
                              {"XDG_DATA_HOME", ""},
                              {"XDG_DOCUMENTS_DIR", ""},
                              {"NO_AT_BRIDGE", "1"}},
                             dossier.chemin(), erreur);
  ASSERT_GT(pid, 0) << erreur;
  constexpr std::string_view web = "WebKitWebProces";  // nom tronqué à 15 caractères par le noyau
  // Excluding 0 skips nothing, since no /proc entry has pid 0.
  const auto premier = attendre_enfant(pid, web, 0);
  ASSERT_TRUE(premier.has_value()) << "aucun processus web";
  // Tué en plein lancement, WebKit abandonne tout le processus : on attend que la page ait
  // ouvert son stockage (dossier de l'origine sous vue-web/storage).
  const auto stockage = dossier.chemin() / ".local/share/com.tolvex.orsenne/vue-web/storage";
  // A sub-folder under storage appears once the page has opened its storage.
  const auto page_chargee = [&] {
    std::error_code e;
    for (const auto& d : fs::directory_iterator(stockage, e)) {
      if (d.is_directory()) return true;
    }
    return false;
  };
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!page_chargee() && std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(page_chargee()) << "page jamais chargée";
  // SIGKILL stands in for a crash or an out-of-memory kill of the web process.
  kill(*premier, SIGKILL);
  // The replacement must be a different child, so the killed pid is excluded.
  const auto second = attendre_enfant(pid, web, *premier);
  EXPECT_TRUE(second.has_value()) << "page non rechargée après la fin du processus web";
  int statut = 0;
  // WNOHANG returning 0 means the host is still running.
  EXPECT_EQ(waitpid(pid, &statut, WNOHANG), 0) << "l'hôte s'est arrêté";
  kill(pid, SIGTERM);
  // SIGTERM, then attendre reaps the host, killing it after 90 seconds if it does not stop.
  attendre(pid, dossier.chemin());
}

// Deux lancements sur le même profil : le second passe la main à la fenêtre ouverte et s'arrête
// sans ouvrir le magasin ; si la première copie est bloquée, il le dit au lieu de s'ouvrir.
TEST(DemarrageProduit, UneSecondeCopieDuProfilMontreLaPremiereEtSArrete) {
  const essai::DossierTemporaire dossier;
  // The second copy writes its outputs in its own folder so the first's files are not overwritten,
  // while HOME stays the same.
  const essai::DossierTemporaire second_dossier;
  const std::map<std::string, std::string> environnement = {{"HOME", dossier.chemin().string()},
                                                            {"XDG_DATA_HOME", ""},
                                                            {"XDG_DOCUMENTS_DIR", ""},
                                                            {"NO_AT_BRIDGE", "1"}};
  std::string erreur;
  const pid_t premiere = demarrer({produit.string()}, environnement, dossier.chemin(), erreur);
  ASSERT_GT(premiere, 0) << erreur;
  constexpr std::string_view web = "WebKitWebProces";
  // Waiting for the first copy's web process ensures its window is up before the second starts.
  const auto vue = attendre_enfant(premiere, web, 0);
  ASSERT_TRUE(vue.has_value()) << "aucun processus web";

  const auto debut = std::chrono::steady_clock::now();
  // lancer blocks until the second copy exits; the elapsed time is printed below.
  const auto relayee = lancer({produit.string()}, environnement, second_dossier.chemin());
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
  EXPECT_EQ(relayee.code, 0) << relayee.erreurs;
  EXPECT_EQ(relayee.sortie, "TOLVEX Orsenne est déjà ouvert : sa fenêtre passe au premier plan.\n");
  int statut = 0;
  EXPECT_EQ(waitpid(premiere, &statut, WNOHANG), 0) << "la première copie s'est arrêtée";
  std::printf("mesure — second lancement relayé à la première fenêtre en %lld ms\n",
              static_cast<long long>(ms));

  // Première copie figée : la seconde attend sa réponse, puis dit qu'elle ne répond pas (et
  // montre une boîte de dialogue, fermée ici par le test) sans ouvrir de vue web.
  kill(premiere, SIGSTOP);
  // The first copy was frozen with SIGSTOP just above, so it cannot answer this one.
  const pid_t seconde = demarrer({produit.string()}, environnement, second_dossier.chemin(), erreur);
  ASSERT_GT(seconde, 0) << erreur;
  const auto erreurs = second_dossier.chemin() / "erreurs.txt";
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls up to 60 seconds for anything on the second copy's standard error.
  while (essai::lire_fichier(erreurs).empty() && std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string message = essai::lire_fichier(erreurs);
  EXPECT_TRUE(message.starts_with(
      "Erreur au démarrage de l'application TOLVEX : TOLVEX Orsenne est déjà ouvert mais ne répond "
      "pas. Vos données n'ont pas été ouvertes une seconde fois. Attendez quelques instants ou fermez "
      "la fenêtre bloquée, puis relancez TOLVEX Orsenne.\n"))
      << message;
  // For half a second no web process may appear under the second copy.
  EXPECT_FALSE(attendre_enfant(seconde, web, 0, std::chrono::milliseconds(500)).has_value());
  kill(seconde, SIGKILL);
  attendre(seconde, second_dossier.chemin());
  // The first copy is resumed before SIGTERM, since a stopped process does not act on that signal
  // until it continues.
  kill(premiere, SIGCONT);
  kill(premiere, SIGTERM);
  attendre(premiere, dossier.chemin());
}

int main(int argc, char** argv) {
  // soi_meme is resolved before anything else so tests can relaunch this same binary.
  soi_meme = fs::canonical("/proc/self/exe");
  // With exactly three arguments after the program name and "--fenetre" first, the process acts as
  // the window and GoogleTest never starts.
  if (argc == 4 && std::string_view(argv[1]) == "--fenetre") {
    return executer_comme_fenetre(argv[2], argv[3]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
