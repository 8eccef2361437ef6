// Routage et service des fichiers, sur une vraie prise en boucle locale.
#include <fstream>

#include "actifs.hpp"
#include "lan_essai.hpp"
#include "routeur_http.hpp"
#include "service_statique.hpp"

namespace {

using essai::echanger;
using essai::requete;

class LanRouteur : public essai::ServeurEssai {};

std::string actif_script() {
  for (const auto& a : tolvex::table_actifs()) {
    if (a.cle.starts_with("/assets/") && a.cle.ends_with(".js")) return std::string(a.cle);
  }
  return {};
}

}  // namespace

TEST_F(LanRouteur, TableDesRoutesEtFichiers) {
  const std::string marqueur(tolvex::lan::marqueur_hote);
  const std::string script = actif_script();
  ASSERT_FALSE(script.empty());
  struct Cas {
    std::string brut;
    int statut;
    std::string type;
    std::string corps_contient;  // vide : corps vide attendu
  };
  const Cas cas[] = {
      {requete("OPTIONS", "/api/wifi/mutate"), 204, "text/plain", ""},
      {requete("OPTIONS", "/nimporte"), 204, "text/plain", ""},
      {requete("GET", "/"), 200, "text/html; charset=utf-8", marqueur + "</head>"},
      {requete("GET", "/rejoindre-equipe?invite=123456"), 200, "text/html; charset=utf-8", marqueur},
      {requete("GET", "/rejoindre-equipe/suite"), 200, "text/html; charset=utf-8", marqueur},
      {requete("GET", "/index.html"), 200, "text/html; charset=utf-8", marqueur},
      {requete("GET", "/some/screen"), 200, "text/html; charset=utf-8", marqueur},
      {requete("GET", "/api/wifi/login"), 200, "text/html; charset=utf-8", marqueur},
      {requete("GET", script), 200, "text/javascript; charset=utf-8", ""},
      {requete("GET", "/favicon.svg"), 200, "image/svg+xml", "<svg"},
      {requete("GET", "/nothing.png"), 404, "text/plain", "Not Found"},
      {requete("GET", "/.."), 404, "text/plain", "Not Found"},
      {requete("GET", "/../secret.txt"), 404, "text/plain", "Not Found"},
      {requete("GET", "/C:/x.txt"), 404, "text/plain", "Not Found"},
      {requete("GET", "/a\\..\\..\\x.txt"), 404, "text/plain", "Not Found"},
      {requete("GET", "/%2e%2e/secret.txt"), 404, "text/plain", "Not Found"},
      {requete("POST", "/api/wifi/info"), 405, "text/plain", "Method Not Allowed"},
      {requete("DELETE", "/"), 405, "text/plain", "Method Not Allowed"},
      {requete("get", "/"), 405, "text/plain", "Method Not Allowed"},
      {requete("GET", "/api/wifi/info?x=1"), 200, "application/json; charset=utf-8",
       "\"mode_principal\":true"},
      {requete("GET", "/api/wifi/snapshot"), 401, "application/json; charset=utf-8",
       "Jeton de session manquant."},
      {"GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Basic abcdefgh\r\n\r\n", 401,
       "application/json; charset=utf-8", "Jeton de session manquant."},
  };
  for (const auto& c : cas) {
    const auto r = echanger(port, c.brut);
    ASSERT_TRUE(r.has_value()) << c.brut;
    EXPECT_EQ(r->statut, c.statut) << c.brut;
    EXPECT_EQ(r->entete("Content-Type"), c.type) << c.brut;
    EXPECT_EQ(r->entete("Content-Length"), std::to_string(r->corps.size())) << c.brut;
    if (c.statut == 204) {
      EXPECT_EQ(r->corps, "") << c.brut;
    }
    EXPECT_NE(r->corps.find(c.corps_contient), std::string::npos) << c.brut << "\n"
                                                                  << r->corps.substr(0, 200);
  }
}

TEST_F(LanRouteur, CinqEnTetesExactementEtHeadSansCorps) {
  const auto get = echanger(port, requete("GET", "/"));
  const auto head = echanger(port, requete("HEAD", "/"));
  ASSERT_TRUE(get && head);
  EXPECT_EQ(get->ligne_etat, "HTTP/1.1 200 OK");
  const std::vector<std::string> attendus = {"Content-Type: text/html; charset=utf-8",
                                             "Content-Length: " + std::to_string(get->corps.size()),
                                             "Cache-Control: no-store", "Connection: close"};
  EXPECT_EQ(get->entetes, attendus);
  EXPECT_EQ(head->ligne_etat, get->ligne_etat);
  EXPECT_EQ(head->entetes, attendus);
  EXPECT_EQ(head->corps, "");
  // La page servie est celle de la table, marqueur inséré une fois par </head>.
  const auto brute = tolvex::decompresser(*tolvex::trouver_actif("/index.html"));
  ASSERT_TRUE(brute.has_value());
  EXPECT_EQ(get->corps, tolvex::lan::inserer_marqueur(*brute));
  EXPECT_EQ(echanger(port, requete("GET", "/api/wifi/info"))->ligne_etat, "HTTP/1.1 200 OK");
  EXPECT_EQ(echanger(port, requete("OPTIONS", "/"))->ligne_etat, "HTTP/1.1 204 No Content");
}

TEST_F(LanRouteur, EnTeteTropLongFermeSansReponse) {
  const std::string enorme = "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a');
  EXPECT_FALSE(echanger(port, enorme).has_value());
  EXPECT_FALSE(echanger(port, "GET\r\n\r\n").has_value());
  // Le serveur répond toujours ensuite.
  EXPECT_EQ(echanger(port, requete("GET", "/api/wifi/info"))->statut, 200);
}

TEST(LanServiceStatique, MarqueurInsere) {
  const std::string m(tolvex::lan::marqueur_hote);
  EXPECT_EQ(tolvex::lan::inserer_marqueur("<html><body>x</body></html>"), m + "<html><body>x</body></html>");
  EXPECT_EQ(tolvex::lan::inserer_marqueur("<head></head><b></head>"),
            "<head>" + m + "</head><b>" + m + "</head>");
}

TEST(LanServiceStatique, DossierDeSecoursLimiteASonContenu) {
  essai::DossierTemporaire dossier;
  const auto dist = dossier.chemin() / "dist";
  std::filesystem::create_directories(dist / "sous");
  std::ofstream(dist / "sous" / "page.js") << "console.log(1)";
  std::ofstream(dist / "Logo.PNG") << "png";
  std::ofstream(dossier.chemin() / "secret.txt") << "secret";
  // Sous Windows un lien symbolique demande un privilège : sans lui, le cas reste (sans lien).
  std::error_code sans_lien;
  std::filesystem::create_symlink(dossier.chemin() / "secret.txt", dist / "lien.txt", sans_lien);
  const tolvex::lan::ServiceStatique service(dist);

  struct Cas {
    const char* chemin;
    int statut;
    const char* type;
  };
  for (const auto& [chemin, statut, type] : {
           Cas{"/sous/page.js", 200, "application/javascript; charset=utf-8"},
           Cas{"//sous/page.js", 200, "application/javascript; charset=utf-8"},
           Cas{"/Logo.PNG", 200, "image/png"},
           Cas{"/../secret.txt", 404, "text/plain"},
           Cas{"/sous/../../secret.txt", 404, "text/plain"},
           Cas{"/sous/..\\..\\secret.txt", 404, "text/plain"},
           Cas{"/C:/secret.txt", 404, "text/plain"},
           Cas{"/lien.txt", 404, "text/plain"},
           Cas{"/absent.txt", 404, "text/plain"},
       }) {
    const auto r = service.repondre(chemin);
    EXPECT_EQ(r.statut, statut) << chemin;
    EXPECT_EQ(r.type, type) << chemin;
  }
  EXPECT_EQ(service.repondre("/sous/page.js").corps, "console.log(1)");

  struct CasChemin {
    const char* relatif;
    bool sur;
  };
  for (const auto& [relatif, sur] :
       {CasChemin{"a/b.js", true}, CasChemin{"..", false}, CasChemin{"a/../b", false},
        CasChemin{"/etc/x", false}, CasChemin{"C:x", false}, CasChemin{"a\\b", false},
        CasChemin{"a/..b/c", true}, CasChemin{"", false}}) {
    EXPECT_EQ(tolvex::lan::chemin_relatif_sur(relatif), sur) << relatif;
  }
}
