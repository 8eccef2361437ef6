// Essai de la vraie fenêtre (GTK + WebKitGTK, sous Xvfb) : la page empaquetée se charge sous le
// schéma de l'application, enregistre un fichier par le pont, et ses données IndexedDB survivent
// à un second processus. Le même exécutable joue le pilote (GoogleTest) et, lancé avec
// « --fenetre », la fenêtre elle-même.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "commandes_hote.hpp"
#include "configuration_fenetre.hpp"
#include "environnement_essai.hpp"
#include "plateforme/fenetre.hpp"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path dossier_construction = TOLVEX_DOSSIER_CONSTRUCTION;
const fs::path produit = TOLVEX_EXECUTABLE_PRODUIT;
fs::path soi_meme;

// --- Côté fenêtre ---------------------------------------------------------------------------

int executer_comme_fenetre(const fs::path& script, const fs::path& capture) {
  const auto debut = std::chrono::steady_clock::now();
  tolvex::TableCommandes commandes;
  tolvex::enregistrer_commandes_hote(commandes);
  int code = 1;
  tolvex::plateforme::EssaiFenetre essai{
      essai::lire_fichier(script), capture,
      [&](std::expected<std::string, std::string> resultat) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - debut)
                            .count();
        std::printf("duree_ms %lld\n", static_cast<long long>(ms));
        if (resultat) {
          std::printf("RESULTAT %s\n", resultat->c_str());
          code = 0;
        } else {
          std::printf("ERREUR %s\n", resultat.error().c_str());
        }
      }};
  const auto r = tolvex::plateforme::executer_fenetre(tolvex::configuration_embarquee(), commandes,
                                                      &essai);
  if (!r) std::printf("ERREUR %s\n", r.error().c_str());
  std::fflush(stdout);
  return code;
}

// --- Côté pilote ----------------------------------------------------------------------------

struct Sortie {
  int code = -1;
  std::string sortie;
  std::string erreurs;
};

// Lance un processus avec l'environnement courant modifié (valeur vide : variable retirée),
// et l'arrête au bout de 90 s.
Sortie lancer(const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& modifications, const fs::path& dossier) {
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
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto sortie = dossier / "sortie.txt";
  const auto erreurs = dossier / "erreurs.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int e = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Sortie s;
  if (e != 0) {
    s.erreurs = std::strerror(e);
    return s;
  }
  int statut = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (waitpid(pid, &statut, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limite) {
      kill(pid, SIGKILL);
      waitpid(pid, &statut, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  s.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  s.sortie = essai::lire_fichier(sortie);
  s.erreurs = essai::lire_fichier(erreurs);
  return s;
}

// Le texte rendu par le script de la page, lu comme JSON.
json resultat_page(const Sortie& s) {
  const auto debut = s.sortie.find("RESULTAT ");
  if (debut == std::string::npos) {
    ADD_FAILURE() << "code " << s.code << "\n" << s.sortie << "\n" << s.erreurs;
    return json::object();
  }
  const auto fin = s.sortie.find('\n', debut);
  const auto valeur = json::parse(s.sortie.substr(debut + 9, fin - debut - 9), nullptr, false);
  if (valeur.is_discarded()) ADD_FAILURE() << s.sortie;
  return valeur;
}

class FenetreReelle : public ::testing::Test {
 protected:
  Sortie executer_page(const std::string& script, const fs::path& capture) {
    const auto fichier = temporaire.chemin() / "script.js";
    std::ofstream(fichier) << script;
    auto s = lancer({soi_meme.string(), "--fenetre", fichier.string(), capture.string()},
                    {{"HOME", maison.chemin().string()},
                     {"XDG_DATA_HOME", ""},
                     {"XDG_DOCUMENTS_DIR", ""},
                     {"NO_AT_BRIDGE", "1"}},
                    temporaire.chemin());
    std::printf("%s", s.sortie.c_str());
    return s;
  }

  essai::DossierTemporaire maison;
  essai::DossierTemporaire temporaire;
};

// Les octets 0 à 255, que la page envoie en Base64.
std::string octets_essai() {
  std::string octets;
  for (int i = 0; i < 256; ++i) octets += static_cast<char>(i);
  return octets;
}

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

}  // namespace

TEST_F(FenetreReelle, PontFichierEtPersistanceEntreDeuxProcessus) {
  const auto capture = dossier_construction / "fenetre-principale.png";
  fs::remove(capture);
  const auto premier = executer_page(script_premier_lancement, capture);
  ASSERT_EQ(premier.code, 0) << premier.sortie << premier.erreurs;
  const json r = resultat_page(premier);

  EXPECT_EQ(r.value("origine", ""), "tolvex://app");
  EXPECT_EQ(r.value("securise", false), true);
  EXPECT_EQ(r.value("webcrypto", false), true);
  EXPECT_EQ(r.value("titre", ""), "TOLVEX Orsenne — Application hors ligne TOLVEX");

  const fs::path attendu = maison.chemin() / "Documents" / "TOLVEX Orsenne" / "essai fen_tre.bin";
  EXPECT_EQ(r.value("chemin", ""), attendu.string());
  EXPECT_EQ(essai::lire_fichier(attendu), octets_essai());
  EXPECT_EQ(r.value("invalide", ""), "Caractère base64 invalide");
  EXPECT_NE(r.value("inconnue", "").find("effacer_tout"), std::string::npos) << r.dump();
  EXPECT_NE(r.value("sansUrl", "").find("« url »"), std::string::npos) << r.dump();
  EXPECT_EQ(r.value("apresNavigation", ""), "tolvex://app/index.html");

  ASSERT_TRUE(fs::exists(capture));
  EXPECT_EQ(essai::lire_fichier(capture).substr(1, 3), "PNG");
  // Les données de la vue web vivent sous l'identifiant de l'application, pas sous le nom de
  // l'exécutable.
  EXPECT_TRUE(fs::is_directory(maison.chemin() / ".local/share/com.tolvex.orsenne/vue-web"));

  const auto second = executer_page(script_second_lancement, temporaire.chemin() / "second.png");
  ASSERT_EQ(second.code, 0) << second.sortie << second.erreurs;
  const json s = resultat_page(second);
  EXPECT_EQ(s["fiche"], (json{{"texte", "conservé"}, {"n", 42}})) << s.dump();
  EXPECT_EQ(s["local"], "local");
  EXPECT_TRUE(s["session"].is_null()) << s.dump();
}

TEST(DemarrageProduit, SansAffichageLeProduitLeDitEtSortEnErreur) {
  const essai::DossierTemporaire dossier;
  const auto s = lancer({produit.string()},
                        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", dossier.chemin().string()}},
                        dossier.chemin());
  EXPECT_NE(s.code, 0);
  EXPECT_TRUE(s.erreurs.starts_with("Erreur au démarrage de l'application TOLVEX")) << s.erreurs;
}

int main(int argc, char** argv) {
  soi_meme = fs::canonical("/proc/self/exe");
  if (argc == 4 && std::string_view(argv[1]) == "--fenetre") {
    return executer_comme_fenetre(argv[2], argv[3]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
