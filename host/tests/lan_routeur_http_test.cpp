// Routage et service des fichiers, sur une vraie prise en boucle locale.
#include <fstream>

#include "actifs.hpp"
#include "lan_essai.hpp"
#include "routeur_http.hpp"
#include "service_statique.hpp"

namespace {

using essai::echanger;
using essai::JsonO;
using essai::requete;

// The fixture adds nothing to ServeurEssai: each test talks to the live loopback server that
// ServeurEssai provides.
class LanRouteur : public essai::ServeurEssai {};

// Looks up the first embedded script under /assets/, so the test does not rely on a fixed asset
// name. It returns empty when there is none, and the caller asserts against that.
std::string actif_script() {
  for (const auto& a : tolvex::table_actifs()) {
    if (a.cle.starts_with("/assets/") && a.cle.ends_with(".js")) return std::string(a.cle);
  }
  return {};
}

}  // namespace

// Expected routing as seen over the socket. OPTIONS on any path gives 204. A GET on a path that is
// not a file, including the POST-only /api/wifi/login, falls back to the index page carrying the
// marker. A missing file or a traversal attempt, raw, encoded or with backslashes, gives 404. A
// wrong method, including lower-case "get", gives 405. A Basic credential counts as a missing
// session token.
TEST_F(LanRouteur, TableDesRoutesEtFichiers) {
  const std::string marqueur(tolvex::lan::marqueur_hote);
  const std::string script = actif_script();
  ASSERT_FALSE(script.empty());
  struct Cas {
    std::string brut;
    int statut;
    std::string type;
    // An empty expected fragment also passes the `find` check below, because `find("")` returns 0.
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
      {"GET /api/wifi/snapshot HTTP/1.1\r\nHost: essai\r\nAuthorization: Basic abcdefgh\r\n\r\n", 401,
       "application/json; charset=utf-8", "Jeton de session manquant."},
  };
  for (const auto& c : cas) {
    const auto r = echanger(port, c.brut);
    ASSERT_TRUE(r.has_value()) << c.brut;
    EXPECT_EQ(r->statut, c.statut) << c.brut;
    EXPECT_EQ(r->entete("Content-Type"), c.type) << c.brut;
    // Every response, including errors and 204, declares its exact body length.
    EXPECT_EQ(r->entete("Content-Length"), std::to_string(r->corps.size())) << c.brut;
    if (c.statut == 204) {
      EXPECT_EQ(r->corps, "") << c.brut;
    }
    EXPECT_NE(r->corps.find(c.corps_contient), std::string::npos) << c.brut << "\n"
                                                                  << r->corps.substr(0, 200);
  }
}

TEST_F(LanRouteur, EnTetesExactsEtHeadSansCorps) {
  const auto get = echanger(port, requete("GET", "/"));
  const auto head = echanger(port, requete("HEAD", "/"));
  ASSERT_TRUE(get && head);
  EXPECT_EQ(get->ligne_etat, "HTTP/1.1 200 OK");
  // The full header list, in this order: any added, removed or reordered header fails the test.
  const std::vector<std::string> attendus = {"Content-Type: text/html; charset=utf-8",
                                             "Content-Length: " + std::to_string(get->corps.size()),
                                             "Cache-Control: no-store",
                                             "Connection: close",
                                             "Content-Security-Policy: frame-ancestors 'none'",
                                             "X-Frame-Options: DENY",
                                             "X-Content-Type-Options: nosniff",
                                             "Referrer-Policy: no-referrer"};
  EXPECT_EQ(get->entetes, attendus);
  EXPECT_EQ(head->ligne_etat, get->ligne_etat);
  // HEAD returns the same headers, with GET's Content-Length, but sends no body.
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
  // An oversized header, or a request line the reader cannot parse, closes the connection with no
  // response at all, so `echanger` gets nothing.
  EXPECT_FALSE(echanger(port, enorme).has_value());
  EXPECT_FALSE(echanger(port, "GET\r\n\r\n").has_value());
  // Le serveur répond toujours ensuite.
  EXPECT_EQ(echanger(port, requete("GET", "/api/wifi/info"))->statut, 200);
}

// The second argument is the machine's own name, which is accepted whatever its case. Accepted
// forms: IP literals, localhost, a single label, and names ending in .lan, .local (with a trailing
// dot), .home.arpa or .internal. Other public names are refused, as are an empty first label, a
// port that is empty, repeated or out of range, spaces, an unclosed bracket and a backslash.
TEST(LanRouteurHote, NomsAdmis) {
  struct Cas {
    const char* hote;
    bool admis;
  };
  for (const auto& [hote, admis] : {
           Cas{"192.168.1.20:47820", true},
           Cas{"127.0.0.1", true},
           Cas{"[::1]:47820", true},
           Cas{"localhost:47820", true},
           Cas{"LocalHost", true},
           Cas{"collab.lan:47820", true},
           Cas{"poste-12", true},
           Cas{"bureau.local.", true},
           Cas{"nas.home.arpa", true},
           Cas{"srv.internal", true},
           Cas{"Poste-Maitre.Bureau.Example", true},  // le nom de la machine elle-même
           Cas{"evil.example.com", false},
           Cas{"rebind.attaquant.net:47820", false},
           Cas{"lan", true},
           Cas{".lan", false},
           Cas{"collab.lan:99999999", false},
           Cas{"collab.lan:", false},
           Cas{"collab.lan:80:80", false},
           Cas{"a b.lan", false},
           Cas{"[::1", false},
           Cas{"evil.com\\.lan", false},
       }) {
    EXPECT_EQ(tolvex::lan::hote_admis(hote, "poste-maitre.bureau.example"), admis) << hote;
  }
}

// Une page d'un autre site, par un nom qui pointe ici (rebinding) ou par un formulaire, n'atteint
// pas l'API ; le client ordinaire (collab.lan, JSON) est servi à côté, de plusieurs adresses.
TEST_F(LanRouteur, RebindingEtEnvoisHorsJsonRefuses) {
  // Builds an HTTP/1.1 request that always carries Host and Content-Length; Content-Type is added
  // only when given.
  const auto brut = [](std::string_view methode, std::string_view cible, std::string_view hote,
                       std::string_view type, std::string_view corps) {
    std::string r =
        std::string(methode) + " " + std::string(cible) + " HTTP/1.1\r\nHost: " + std::string(hote) + "\r\n";
    if (!type.empty()) r += "Content-Type: " + std::string(type) + "\r\n";
    return r + "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + std::string(corps);
  };
  // The PIN hash is deliberately wrong, so a login that reaches the handler ends in 401.
  const std::string login = R"({"identifiant":"oper","pin_hash_hex":"faux"})";
  struct Cas {
    std::string nom;
    std::string brut;
    int statut;
  };
  // A Host that is not accepted gives 421 on every route, even a preflight. A POST to the API
  // whose Content-Type is not JSON, or is missing, gives 415, even with an empty body. A JSON type
  // with mixed case and a charset is accepted and reaches the PIN check.
  const Cas cas[] = {
      {"info par un nom public", brut("GET", "/api/wifi/info", "evil.example.com", "", ""), 421},
      {"page par un nom public", brut("GET", "/", "evil.example.com:47820", "", ""), 421},
      {"préflight par un nom public", brut("OPTIONS", "/api/wifi/login", "evil.example.com", "", ""), 421},
      {"connexion par un nom public",
       brut("POST", "/api/wifi/login", "evil.example.com", "application/json", login), 421},
      {"connexion en texte", brut("POST", "/api/wifi/login", "collab.lan", "text/plain", login), 415},
      {"connexion en formulaire",
       brut("POST", "/api/wifi/login", "collab.lan", "application/x-www-form-urlencoded", "a=1"), 415},
      {"connexion en multipart",
       brut("POST", "/api/wifi/login", "collab.lan", "multipart/form-data; boundary=x", login), 415},
      {"connexion sans type", brut("POST", "/api/wifi/login", "collab.lan", "", login), 415},
      {"invitation en texte",
       brut("POST", "/api/wifi/rejoindre", "collab.lan", "text/plain", R"({"code":"1"})"), 415},
      {"écriture en texte", brut("POST", "/api/wifi/mutate", "collab.lan", "text/plain", "{}"), 415},
      {"déconnexion en texte", brut("POST", "/api/wifi/logout", "collab.lan", "text/plain", ""), 415},
      {"connexion JSON avec charset",
       brut("POST", "/api/wifi/login", "collab.lan", "Application/JSON; charset=utf-8", login), 401},
  };
  int n = 0;
  for (const auto& c : cas) {
    // Each case gets its own loopback address, so counters kept per address cannot leak from one
    // case to the next.
    const std::string source = "127.0.5." + std::to_string(++n);
    // Cinq fois de la même adresse : un piège qui enverrait des PIN faux ne compte aucun échec.
    for (int i = 0; i < 5; ++i) {
      const auto r = essai::echanger_depuis(source, port, c.brut);
      ASSERT_TRUE(r.has_value()) << c.nom;
      EXPECT_EQ(r->statut, c.statut) << c.nom;
      if (c.statut != 401) {
        // Refusals carry `ok:false`; the body of the 401 case is not checked.
        EXPECT_EQ(r->json()["ok"], false) << c.nom;
      }
    }
    // After five refusals the same address is still served.
    EXPECT_EQ(
        essai::echanger_depuis(source, port, brut("GET", "/api/wifi/info", "collab.lan", "", ""))->statut,
        200)
        << c.nom;
  }
  // Reached through an unaccepted name, /api/wifi/info does not expose `app_nom`.
  EXPECT_EQ(
      JsonO::parse(essai::echanger(port, brut("GET", "/api/wifi/info", "evil.example.com", "", ""))->corps)
          .contains("app_nom"),
      false);
  // Aucun des refus n'a compté d'échec : le compte se connecte de l'adresse du piège.
  const auto ok =
      essai::echanger_depuis("127.0.5.1", port,
                             brut("POST", "/api/wifi/login", "collab.lan", "application/json",
                                  JsonO{{"identifiant", "oper"}, {"pin_hash_hex", essai::pin_hash}}.dump()));
  EXPECT_EQ(ok->statut, 200);
}

// Cadrage ambigu sur la prise : une réponse 400 ou 501 sans routage, et le serveur reste servi.
TEST_F(LanRouteur, CadrageAmbiguRepondSansRouter) {
  struct Cas {
    std::string brut;
    int statut;
  };
  // Chunked encoding gives 501. Conflicting lengths, HTTP/1.1 without Host, and an absolute target
  // give 400.
  for (const auto& [brut, statut] : {
           Cas{"POST /api/wifi/login HTTP/1.1\r\nHost: h\r\nContent-Type: application/json\r\n"
               "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
               501},
           Cas{"POST /api/wifi/login HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\nContent-Length: "
               "30\r\n\r\n{}",
               400},
           Cas{"GET / HTTP/1.1\r\n\r\n", 400},
           Cas{"GET http://evil.example.com/ HTTP/1.1\r\nHost: h\r\n\r\n", 400},
       }) {
    // All four cases come from one address, so being refused does not make that address lose
    // service.
    const auto r = essai::echanger_depuis("127.0.6.1", port, brut);
    ASSERT_TRUE(r.has_value()) << brut;
    EXPECT_EQ(r->statut, statut) << brut;
    // Even the refusals sent before routing carry the security headers.
    EXPECT_EQ(r->entete("X-Content-Type-Options"), "nosniff");
  }
  EXPECT_EQ(echanger(port, requete("GET", "/api/wifi/info"))->statut, 200);
}

TEST(LanServiceStatique, MarqueurInsere) {
  const std::string m(tolvex::lan::marqueur_hote);
  // With no </head>, the marker is put in front of the whole page.
  EXPECT_EQ(tolvex::lan::inserer_marqueur("<html><body>x</body></html>"), m + "<html><body>x</body></html>");
  // With several </head>, the marker is inserted before each one.
  EXPECT_EQ(tolvex::lan::inserer_marqueur("<head></head><b></head>"),
            "<head>" + m + "</head><b>" + m + "</head>");
}

TEST(LanServiceStatique, DossierDeSecoursLimiteASonContenu) {
  essai::DossierTemporaire dossier;
  const auto dist = dossier.chemin() / "dist";
  // Layout: a subfolder file and an upper-case extension inside dist, a secret beside dist, and a
  // link from dist out to that secret.
  std::filesystem::create_directories(dist / "sous");
  std::ofstream(dist / "sous" / "page.js") << "console.log(1)";
  std::ofstream(dist / "Logo.PNG") << "png";
  std::ofstream(dossier.chemin() / "secret.txt") << "secret";
  // Sous Windows un lien symbolique demande un privilège : sans lui, le cas reste (sans lien).
  std::error_code sans_lien;
  // The error_code overload reports failure instead of throwing, so the test goes on without the
  // link.
  std::filesystem::create_symlink(dossier.chemin() / "secret.txt", dist / "lien.txt", sans_lien);
  const tolvex::lan::ServiceStatique service(dist);

  struct Cas {
    const char* chemin;
    int statut;
    const char* type;
  };
  // A doubled leading slash is tolerated and the extension is matched without regard to case.
  // Parent references, backslashes, drive prefixes, a link leading outside, and missing files all
  // give 404. Scripts from disk are typed application/javascript, unlike the embedded ones.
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
  // The body is the file's bytes, unchanged.
  EXPECT_EQ(service.repondre("/sous/page.js").corps, "console.log(1)");

  struct CasChemin {
    const char* relatif;
    bool sur;
  };
  // An empty path, "..", a ".." component, an absolute path, a drive prefix and a backslash are
  // all refused. "..b" is an ordinary name, so it is allowed.
  for (const auto& [relatif, sur] :
       {CasChemin{"a/b.js", true}, CasChemin{"..", false}, CasChemin{"a/../b", false},
        CasChemin{"/etc/x", false}, CasChemin{"C:x", false}, CasChemin{"a\\b", false},
        CasChemin{"a/..b/c", true}, CasChemin{"", false}}) {
    EXPECT_EQ(tolvex::lan::chemin_relatif_sur(relatif), sur) << relatif;
  }
}
