// Runtime du serveur local : ports, cycle de vie, snapshots, fichier d'état.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <future>
#include <span>
#include <thread>
#include <tuple>
#include <vector>

#include "lan_essai.hpp"
#include "runtime_wifi.hpp"

namespace {

using essai::JsonO;
namespace fs = std::filesystem;

JsonO etat(tolvex::lan::RuntimeWifi& r) {
  return JsonO::parse(r.etat());
}

std::string snapshot_texte() {
  return tolvex::lan::serialiser(essai::snapshot_essai());
}

// Attente d'une condition à la place d'un sommeil fixe ; la garde de 60 s ne sert qu'à ne pas
// bloquer la suite si la condition n'arrive jamais (ce n'est pas un objectif de durée).
template <class Condition>
bool attendre_que(Condition condition) {
  const auto garde = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > garde) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class LanRuntime : public essai::ServeurEssai {
 protected:
  fs::path fichier_etat() const {
    return donnees.chemin() / "TOLVEX" / "com.tolvex.orsenne" / "wifi_state.json";
  }
};

}  // namespace

TEST(LanRuntimeSeul, EtatAvantToutDemarrage) {
  tolvex::lan::OptionsRuntime options;
  options.dossier_donnees.reset();
  tolvex::lan::RuntimeWifi runtime(options);
  EXPECT_EQ(etat(runtime), JsonO::parse(R"({"actif":false,"ip":"127.0.0.1","port":47820,
    "url_base":"","sessions":[],"revision":1,"erreur_fichier_etat":""})"));
  EXPECT_EQ(JsonO::parse(runtime.tirer()), JsonO::parse(R"({"mutations":[],"comptes_maj":null,
    "invitations_maj":null,"sessions":[],"revision":1,"erreur_fichier_etat":""})"));
  runtime.revoquer("inconnu");
  runtime.arreter();
  EXPECT_EQ(etat(runtime)["revision"], 1);
}

TEST(LanRuntimeSeul, ChoixDuPort) {
  tolvex::lan::OptionsRuntime options;
  options.dossier_donnees.reset();

  // Port 0 : 47820 quand il est libre.
  if (tolvex::plateforme::ouvrir_ecoute(tolvex::lan::port_wifi_defaut)) {
    tolvex::lan::RuntimeWifi runtime(options);
    const auto r = runtime.demarrer(0, "{}");
    ASSERT_TRUE(r);
    EXPECT_EQ(JsonO::parse(*r)["port"], 47820);
  }

  // Premier port pris : le suivant. Les dix pris : un port du système.
  const auto premier = essai::port_libre();
  std::vector<tolvex::plateforme::Prise> occupes;
  auto occuper = [&](std::uint16_t p) {
    auto prise = tolvex::plateforme::ouvrir_ecoute(p);
    if (prise) occupes.push_back(std::move(*prise));
    return prise.has_value();
  };
  ASSERT_TRUE(occuper(premier));
  {
    tolvex::lan::RuntimeWifi runtime(options);
    const auto r = runtime.demarrer(premier, "{}");
    ASSERT_TRUE(r);
    EXPECT_EQ(JsonO::parse(*r)["port"], premier + 1);
  }
  for (std::uint16_t p = premier + 1; p < premier + 10; ++p) {
    if (!occuper(p)) GTEST_SKIP() << "port " << p << " déjà pris ailleurs";
  }
  tolvex::lan::RuntimeWifi runtime(options);
  const auto r = runtime.demarrer(premier, "{}");
  ASSERT_TRUE(r);
  const auto doc = JsonO::parse(*r);
  const int port = doc["port"];
  EXPECT_TRUE(port < premier || port >= premier + 10) << port;
  EXPECT_EQ(doc["actif"], true);
  EXPECT_EQ(doc["url_base"], "http://" + doc["ip"].get<std::string>() + ":" + std::to_string(port));
  EXPECT_EQ(
      essai::echanger(static_cast<std::uint16_t>(port), essai::requete("GET", "/api/wifi/info"))->statut,
      200);
}

TEST_F(LanRuntime, DemarrerEnMarcheArreterRedemarrer) {
  const auto avant = etat(*runtime);
  EXPECT_EQ(avant["revision"], 2);
  // Démarrer en marche : snapshot appliqué, aucune seconde écoute.
  const auto r = runtime->demarrer(0, R"({"structure":{"nomOrganisme":"Autre"}})");
  ASSERT_TRUE(r);
  const auto doc = JsonO::parse(*r);
  EXPECT_EQ(doc["actif"], true);
  EXPECT_EQ(doc["port"], port);
  EXPECT_EQ(doc["revision"], 3);
  EXPECT_EQ(envoyer("GET", "/api/wifi/info")->json()["structure_nom"], "Autre");

  runtime->arreter();
  const auto arrete = etat(*runtime);
  EXPECT_EQ(arrete["actif"], false);
  EXPECT_EQ(arrete["url_base"], "");
  EXPECT_EQ(arrete["port"], port);
  EXPECT_EQ(arrete["ip"], avant["ip"]);
  // Aussitôt : une connexion refusée, ou prise avant que la boucle voie l'arrêt puis fermée sans
  // réponse (le serveur n'en sert plus aucune).
  EXPECT_FALSE(envoyer("GET", "/api/wifi/info").has_value());

  // Un snapshot illisible au démarrage est ignoré, le démarrage continue sur le même port.
  const auto relance = runtime->demarrer(port, "{pas du json");
  ASSERT_TRUE(relance);
  EXPECT_EQ(JsonO::parse(*relance)["port"], port);
  EXPECT_EQ(JsonO::parse(*relance)["revision"], 3);
  EXPECT_EQ(envoyer("GET", "/api/wifi/info")->statut, 200);
}

TEST_F(LanRuntime, ApplicationDesSnapshots) {
  const auto jeton = connecter("oper");
  const auto jeton_gest = connecter("gest", true);
  // Sans tables : les tables servies restent ; type inattendu : champ inchangé.
  auto maj = runtime->maj_snapshot(R"({"tables":[],"structure":"x","app_nom":"Nouveau nom"})");
  ASSERT_TRUE(maj);
  EXPECT_EQ(JsonO::parse(*maj), JsonO::parse(R"({"ok":true,"revision":3})"));
  auto lecture = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)->json();
  EXPECT_EQ(lecture["tables"]["demandes_visa"].size(), 2U);
  EXPECT_EQ(lecture["structure"]["nomOrganisme"], "Agence Essai");
  EXPECT_EQ(envoyer("GET", "/api/wifi/info")->json()["app_nom"], "Nouveau nom");

  auto invalide = runtime->maj_snapshot("[1,");
  ASSERT_FALSE(invalide);
  EXPECT_TRUE(invalide.error().starts_with("Snapshot JSON invalide : ")) << invalide.error();
  EXPECT_EQ(etat(*runtime)["revision"], 3);

  // Comptes : oper retiré, gest désactivé -> leurs sessions sont révoquées.
  auto s = essai::snapshot_essai();
  s["comptes"].erase(3);             // oper
  s["comptes"][2]["actif"] = false;  // gest
  ASSERT_TRUE(runtime->maj_snapshot(tolvex::lan::serialiser(s)));
  EXPECT_EQ(envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)->json()["erreur"],
            "Session révoquée par le Propriétaire.");
  EXPECT_EQ(envoyer("GET", "/api/wifi/snapshot", nullptr, jeton_gest)->json()["erreur"],
            "Session révoquée par le Propriétaire.");
}

TEST_F(LanRuntime, EtatPersisteAuRedemarrageDeLHote) {
  const auto jeton = connecter("gest", true);
  const JsonO ecriture = {{"type", "upsert"},
                          {"table", "demandes_visa"},
                          {"op_uuid", "op-persiste"},
                          {"record", {{"id", "cree-avant-arret"}, {"observations", "x"}}}};
  auto r = envoyer("POST", "/api/wifi/mutate", ecriture, jeton);
  ASSERT_EQ(r->statut, 200);
  const int revision = r->json()["revision"];  // 3

  // Fichier : quatre clés, lisible par l'utilisateur seul.
  if (const auto reserve = essai::reserve_a_l_utilisateur(fichier_etat())) {
    EXPECT_TRUE(*reserve);
  }
  // Lu puis refermé aussitôt : sous Windows un fichier ouvert ne peut pas être remplacé.
  const auto contenu = JsonO::parse(essai::lire_fichier(fichier_etat()));
  EXPECT_EQ(contenu.size(), 4U);
  EXPECT_EQ(contenu["applied_op_uuids"], JsonO::array({"op-persiste"}));
  EXPECT_EQ(contenu["mutations_en_attente"].size(), 1U);
  EXPECT_EQ(contenu["revision"], revision);
  // Aucun fichier temporaire ne traîne.
  EXPECT_EQ(std::distance(fs::directory_iterator(fichier_etat().parent_path()), fs::directory_iterator()), 1);

  // Redémarrage de l'hôte : nouveau runtime, snapshot qui ne connaît pas l'écriture.
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  EXPECT_EQ(etat(*runtime)["revision"], revision);  // max(2, 3)
  EXPECT_EQ(etat(*runtime)["sessions"].size(), 1U);
  // La session survit, l'écriture est toujours servie et un renvoi reste idempotent.
  const auto lecture = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)->json();
  ASSERT_EQ(lecture["ok"], true) << lecture;
  EXPECT_EQ(lecture["tables"]["demandes_visa"].size(), 3U);
  EXPECT_EQ(envoyer("POST", "/api/wifi/mutate", ecriture, jeton)->json()["idempotent"], true);
  // Et le Propriétaire la reçoit à son premier tirage, une seule fois, même après un autre
  // redémarrage.
  EXPECT_EQ(tirer()["mutations"].size(), 1U);
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  EXPECT_TRUE(tirer()["mutations"].empty());

  // Révoquée et déconnectée : la session ne revient pas.
  runtime->revoquer(jeton);
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  EXPECT_TRUE(etat(*runtime)["sessions"].empty());
  EXPECT_EQ(envoyer("GET", "/api/wifi/snapshot", nullptr, jeton)->json()["erreur"],
            "Session inconnue ou expirée.");
}

// Ce que le serveur accepte, il sait le relire : un enregistrement trop imbriqué est refusé à
// la porte, un champ qui n'est pas une valeur simple par les règles d'écriture ; une écriture
// acceptée survit au redémarrage avec les sessions, les opérations appliquées et la révision.
TEST_F(LanRuntime, ImbricationBorneeALaPorteEtRelueAuRedemarrage) {
  const auto jeton = connecter("gest", true);
  const auto ecriture = [](std::string op, int niveaux) {
    JsonO champ = "fond";
    for (int i = 0; i < niveaux; ++i) champ = JsonO{{"n", champ}};
    return JsonO{{"type", "upsert"},
                 {"table", "demandes_visa"},
                 {"op_uuid", op},
                 {"record", {{"id", "r-" + op}, {"observations", champ}}}};
  };
  // L'enregistrement compte un niveau de plus que son champ.
  for (const auto& [op, niveaux] : {std::pair{"p62", 62}, std::pair{"p32", 32}}) {
    const auto r = envoyer("POST", "/api/wifi/mutate", ecriture(op, niveaux), jeton);
    ASSERT_TRUE(r.has_value()) << op;
    EXPECT_EQ(r->statut, 400) << op;
    EXPECT_EQ(r->json()["erreur"], "Requête trop volumineuse ou trop imbriquée.") << op;
  }
  const auto p31 = envoyer("POST", "/api/wifi/mutate", ecriture("p31", 31), jeton);
  ASSERT_TRUE(p31.has_value());
  EXPECT_EQ(p31->statut, 400);
  EXPECT_EQ(p31->json()["champ"], "observations");
  const auto simple = ecriture("ok", 0);
  ASSERT_EQ(envoyer("POST", "/api/wifi/mutate", simple, jeton)->statut, 200);

  const auto revision = etat(*runtime)["revision"];
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  EXPECT_EQ(etat(*runtime)["revision"], revision);
  EXPECT_EQ(etat(*runtime)["sessions"].size(), 1U);
  EXPECT_EQ(envoyer("POST", "/api/wifi/mutate", simple, jeton)->json()["idempotent"], true);
  const auto tirage = tirer();
  ASSERT_EQ(tirage["mutations"].size(), 1U);
  EXPECT_EQ(tirage["mutations"][0]["op_uuid"], "ok");
}

// Un snapshot imbriqué sans borne (100 000 niveaux) est refusé avec un message clair ; le
// serveur et ses lecteurs continuent.
TEST_F(LanRuntime, SnapshotTropImbriqueRefuse) {
  const auto jeton = connecter("gest", true);
  const std::string profond = std::string(100'000, '[') + std::string(100'000, ']');
  auto texte = snapshot_texte();
  texte.insert(texte.rfind('}'), R"(,"tables":{"demandes_visa":[{"id":"x","champ":)" + profond + "}]}");
  const auto r = runtime->maj_snapshot(texte);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "Snapshot JSON invalide : imbrication de plus de 64 niveaux");
  ASSERT_TRUE(runtime->demarrer(port, texte));  // au démarrage : ignoré, comme un texte illisible
  const auto lecture = envoyer("GET", "/api/wifi/snapshot", nullptr, jeton);
  ASSERT_TRUE(lecture.has_value());
  EXPECT_EQ(lecture->statut, 200);
  EXPECT_EQ(lecture->json()["tables"]["demandes_visa"].size(), 2U);
}

// Un arrêt brutal pendant une écriture laisse un temporaire : il est retiré au démarrage suivant.
TEST_F(LanRuntime, TemporairesRetiresAuDemarrage) {
  connecter("oper");
  runtime.reset();
  for (const char* nom : {"wifi_state.json.a1B2c3", "wifi_state.json.tmp-0011223344556677"}) {
    std::ofstream(fichier_etat().parent_path() / nom) << "{";
  }
  std::ofstream(fichier_etat().parent_path() / "autre.json") << "{}";
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  std::vector<std::string> restants;
  for (const auto& e : fs::directory_iterator(fichier_etat().parent_path())) {
    restants.push_back(e.path().filename().string());
  }
  std::sort(restants.begin(), restants.end());
  EXPECT_EQ(restants, (std::vector<std::string>{"autre.json", "wifi_state.json"}));
  EXPECT_EQ(etat(*runtime)["sessions"].size(), 1U);
}

TEST_F(LanRuntime, FichierCorrompuIgnore) {
  connecter("oper");
  runtime.reset();
  {
    std::ofstream f(fichier_etat(), std::ios::trunc);
    f << R"({"sessions":[{"token":"x","revoquee":false,"expire_le_ms":)";
  }
  redemarrer_runtime();
  const auto r = runtime->demarrer(port, snapshot_texte());
  ASSERT_TRUE(r);
  EXPECT_EQ(JsonO::parse(*r)["revision"], 2);
  EXPECT_TRUE(JsonO::parse(*r)["sessions"].empty());
  // Valeurs de mauvais type : ignorées une à une.
  runtime.reset();
  {
    std::ofstream f(fichier_etat(), std::ios::trunc);
    f << R"({"sessions":{},"applied_op_uuids":[1,"a"],"revision":-4,"mutations_en_attente":[3]})";
  }
  redemarrer_runtime();
  ASSERT_TRUE(runtime->demarrer(port, snapshot_texte()));
  EXPECT_EQ(etat(*runtime)["revision"], 2);
  EXPECT_TRUE(tirer()["mutations"].empty());
}

TEST(LanRuntimeSeul, DossierDesDonneesLocalesDuSysteme) {
  essai::DossierTemporaire dossier;
  auto connexion = [](tolvex::lan::OptionsRuntime options) {
    tolvex::lan::RuntimeWifi runtime(std::move(options));
    const auto port = essai::port_libre();
    ASSERT_TRUE(runtime.demarrer(port, snapshot_texte()));
    const auto r = essai::echanger(
        port, essai::requete("POST", "/api/wifi/login",
                             JsonO({{"identifiant", "oper"}, {"pin_hash_hex", essai::pin_hash}}).dump()));
    EXPECT_EQ(r->statut, 200);
  };

  // L'environnement du processus est rendu tel quel à la fin.
  const essai::Variables donnees(essai::variables_donnees_locales(dossier.chemin()));
  connexion(tolvex::lan::options_systeme());
  const auto fichier = dossier.chemin() / "TOLVEX" / "com.tolvex.orsenne" / "wifi_state.json";
  EXPECT_TRUE(fs::exists(fichier));
  fs::remove_all(dossier.chemin() / "TOLVEX");

  // Sans dossier de données : le serveur fonctionne et ne persiste rien.
  {
    const essai::Variables sans_donnees(essai::variables_donnees_locales(std::nullopt));
    const auto options = tolvex::lan::options_systeme();
    EXPECT_FALSE(options.dossier_donnees.has_value());
    connexion(options);
  }
  EXPECT_TRUE(fs::is_empty(dossier.chemin()));
}

TEST_F(LanRuntime, DemarrerEtArreterPendantLesRequetesSansBlocage) {
  const auto jeton = connecter("gest", true);
  std::atomic<bool> fini{false};
  std::atomic<int> reponses{0};
  std::atomic<int> tentatives{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; !fini; ++i) {
        const JsonO m = {{"type", "upsert"},
                         {"table", "demandes_visa"},
                         {"op_uuid", "c" + std::to_string(c) + "-" + std::to_string(i)},
                         {"record", {{"id", "r" + std::to_string(c)}}}};
        const auto cible = i % 3 == 0 ? "/api/wifi/snapshot" : i % 3 == 1 ? "/" : "/api/wifi/mutate";
        const auto r = essai::echanger(
            port, essai::requete(i % 3 == 2 ? "POST" : "GET", cible, i % 3 == 2 ? m.dump() : "", jeton));
        if (r) ++reponses;
        ++tentatives;
      }
    });
  }
  // Chaque bascule attend que les clients aient tenté quelques requêtes dans l'état précédent.
  const auto quelques_tentatives = [&] {
    const int depuis = tentatives;
    return attendre_que([&] { return tentatives >= depuis + 4; });
  };
  auto pilote = std::async(std::launch::async, [&] {
    for (int i = 0; i < 15; ++i) {
      if (!quelques_tentatives()) return false;
      runtime->arreter();
      runtime->etat();
      runtime->tirer();
      if (!quelques_tentatives()) return false;
      if (!runtime->demarrer(port, snapshot_texte())) return false;
    }
    return true;
  });
  const bool termine = pilote.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  fini = true;
  for (auto& t : clients) t.join();
  ASSERT_TRUE(termine) << "démarrage/arrêt bloqué";
  EXPECT_TRUE(pilote.get());
  EXPECT_GT(reponses.load(), 0);
  EXPECT_EQ(etat(*runtime)["actif"], true);
  EXPECT_EQ(envoyer("GET", "/api/wifi/info")->statut, 200);
}

namespace {

// Serveur aux plafonds resserrés, pour que chaque attaque les atteigne vite.
class LanCharge : public essai::ServeurEssai {
 protected:
  void ajuster(tolvex::lan::OptionsRuntime& o) override {
    o.delai_requete = std::chrono::milliseconds(1000);
    o.connexions_par_pair_max = 8;
    o.corps_en_vol_max = 6ULL * 1024 * 1024;
  }
};

// Échéance des requêtes hors d'atteinte : seul l'arrêt peut fermer une connexion lente.
class LanArret : public essai::ServeurEssai {
 protected:
  void ajuster(tolvex::lan::OptionsRuntime& o) override { o.delai_requete = std::chrono::minutes(10); }
};

std::string objet_de(std::size_t membres) {
  std::string corps = "{";
  for (std::size_t i = 0; i < membres; ++i) corps += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return corps + "}";
}

// Envoie un octet toutes les 100 ms sans jamais finir l'en-tête, jusqu'à ce que le serveur ferme
// la connexion (vrai) ; compte dans `gouttes` l'en-tête puis chaque octet envoyé. Faux si le
// serveur la garde plus de 60 s (garde contre un blocage, pas un objectif de durée).
bool egoutter(std::string_view source, std::uint16_t port, std::atomic<int>& gouttes) {
  auto prise = essai::connecter_depuis(source, port);
  tolvex::plateforme::regler_delais(prise, std::chrono::milliseconds(100));
  const std::string entete = "POST /api/wifi/login HTTP/1.1\r\nX: ";
  tolvex::plateforme::envoyer_tout(prise, entete);
  ++gouttes;
  char c;
  for (int i = 0; i < 600; ++i) {
    if (!tolvex::plateforme::envoyer_tout(prise, "a")) return true;
    ++gouttes;
    const auto n = tolvex::plateforme::recevoir(prise, std::span<char>(&c, 1));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;  // fermée
  }
  return false;
}

}  // namespace

// Chaque attaque tourne pendant qu'un client ordinaire demande /api/wifi/info et l'état : il
// est servi. Les durées (servi vite, sans attendre un corps annoncé) sont mesurées par
// bench/lan/charge_hostile.mjs, pas ici.
TEST_F(LanCharge, UneAttaqueNePriveJamaisLesAutres) {
  struct Attaque {
    std::string nom;
    // Un fil d'attaque ; `coups` compte ses requêtes (ou ses octets égouttés).
    std::function<void(std::uint16_t, const std::atomic<bool>&, std::atomic<int>&)> lancer;
    int fils;
  };
  const std::string gros_login = essai::requete("POST", "/api/wifi/login", objet_de(120'000));
  const std::string gros_mutate =
      essai::requete("POST", "/api/wifi/mutate", R"({"type":"upsert","record":)" + objet_de(300'000) + "}");
  const std::vector<Attaque> attaques = {
      {"120 000 membres sur login",
       [&](std::uint16_t p, const std::atomic<bool>& fin, std::atomic<int>& coups) {
         while (!fin) {
           const auto r = essai::echanger_depuis("127.0.0.2", p, gros_login);
           ASSERT_TRUE(r.has_value());
           EXPECT_EQ(r->statut, 400);
           EXPECT_EQ(r->json()["erreur"], "Requête trop volumineuse ou trop imbriquée.");
           ++coups;
         }
       },
       1},
      {"300 000 membres sur mutate",
       [&](std::uint16_t p, const std::atomic<bool>& fin, std::atomic<int>& coups) {
         while (!fin) {
           EXPECT_EQ(essai::echanger_depuis("127.0.0.2", p, gros_mutate)->statut, 400);
           ++coups;
         }
       },
       1},
      {"quarante connexions qui égouttent un octet",
       [&](std::uint16_t p, const std::atomic<bool>&, std::atomic<int>& coups) {
         // Au-delà de 8 par adresse la connexion est fermée aussitôt ; les autres le sont à
         // l'échéance de la requête (1 s), bien qu'elles envoient encore.
         EXPECT_TRUE(egoutter("127.0.0.3", p, coups));
       },
       40},
      {"GET déclarant 4 Mo de corps jamais envoyé",
       [&](std::uint16_t p, const std::atomic<bool>& fin, std::atomic<int>& coups) {
         static std::atomic<int> n{0};
         const std::string source = "127.0.3." + std::to_string(1 + n++ % 200);
         while (!fin) {
           // 200 sans attendre le corps : l'attendre mènerait à l'échéance (1 s), sans réponse.
           const auto r = essai::echanger_depuis(
               source, p, "GET / HTTP/1.1\r\nHost: essai\r\nContent-Length: 4194304\r\n\r\n");
           ASSERT_TRUE(r.has_value());
           EXPECT_EQ(r->statut, 200);
           ++coups;
         }
       },
       30},
      {"corps en vol au-delà du plafond commun",
       [&](std::uint16_t p, const std::atomic<bool>& fin, std::atomic<int>& coups) {
         static std::atomic<int> n{0};
         const std::string source = "127.0.4." + std::to_string(1 + n++ % 200);
         while (!fin) {
           const auto r = essai::echanger_depuis(
               source, p,
               "POST /api/wifi/login HTTP/1.1\r\nHost: essai\r\nContent-Type: application/json\r\n"
               "Content-Length: 4194304\r\n\r\n{\"a\":");
           ASSERT_TRUE(r.has_value());
           EXPECT_TRUE(r->statut == 503 || r->statut == 401 || r->statut == 429) << r->statut;
           ++coups;
         }
       },
       4},
  };
  for (const auto& a : attaques) {
    SCOPED_TRACE(a.nom);
    std::atomic<bool> fin{false};
    std::atomic<int> coups{0};
    std::vector<std::thread> fils;
    for (int i = 0; i < a.fils; ++i) fils.emplace_back(a.lancer, port, std::cref(fin), std::ref(coups));
    // L'attaque a porté : chaque fil a envoyé au moins une requête (ou son en-tête).
    ASSERT_TRUE(attendre_que([&] { return coups >= a.fils; }));
    for (int i = 0; i < 5; ++i) {
      const auto r = essai::echanger(port, essai::requete("GET", "/api/wifi/info"));
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->statut, 200);
      EXPECT_FALSE(JsonO::parse(runtime->etat()).empty());
    }
    fin = true;
    for (auto& f : fils) f.join();
  }
}

// Huit connexions d'une adresse annoncent chacune 4 Mio et n'envoient rien : elles ne tiennent
// qu'une part du budget des corps, et un collaborateur d'une autre adresse écrit 10 Kio pendant
// ce temps.
TEST_F(LanRuntime, UneAdresseNeTientQuUnePartDuBudgetDesCorps) {
  const auto jeton = connecter("gest", true);
  std::vector<tolvex::plateforme::Prise> attaque;
  for (int i = 0; i < 8; ++i) {
    attaque.push_back(essai::connecter_depuis("127.0.7.1", port));
    tolvex::plateforme::envoyer_tout(attaque.back(),
                                     "POST /api/wifi/mutate HTTP/1.1\r\nHost: collab.lan\r\nContent-Type: "
                                     "application/json\r\nContent-Length: 4194304\r\n\r\n");
  }
  // Les huit sont acceptées et lisent leur en-tête avant l'écriture du collaborateur.
  ASSERT_TRUE(attendre_que([&] { return runtime->connexions_en_cours() == 8; }));
  for (const std::string source : {"127.0.7.2", "127.0.7.3"}) {
    const JsonO corps = {{"type", "upsert"},
                         {"table", "demandes_visa"},
                         {"op_uuid", "op-" + source},
                         {"record", {{"id", "r-" + source}, {"observations", std::string(10'240, 'x')}}}};
    const auto r =
        essai::echanger_depuis(source, port, essai::requete("POST", "/api/wifi/mutate", corps.dump(), jeton));
    ASSERT_TRUE(r.has_value()) << source;
    EXPECT_EQ(r->statut, 200) << r->corps;
  }
  // Au-delà de sa part (deux corps de 4 Mio), l'adresse qui inonde reçoit « Serveur occupé ».
  int occupees = 0;
  for (auto& p : attaque) {
    tolvex::plateforme::terminer_envoi(p);  // les corps retenus finissent courts
    const auto r = essai::lire_reponse(p);
    occupees += r && r->statut == 503 ? 1 : 0;
  }
  EXPECT_EQ(occupees, 6);
}

// Un pair qui égoutte sa requête ne retient ni l'arrêt ni la fin du processus : l'échéance de
// la requête étant hors d'atteinte, seul l'arrêt ferme la connexion. Durée de l'arrêt mesurée
// par bench/lan/charge_hostile.mjs.
TEST_F(LanArret, ArretFermeLesConnexionsEnCours) {
  std::atomic<int> gouttes{0};
  auto lent = std::async(std::launch::async, [&] { return egoutter("127.0.0.2", port, gouttes); });
  ASSERT_TRUE(attendre_que([&] { return runtime->connexions_en_cours() == 1 && gouttes > 1; }));
  auto arret = std::async(std::launch::async, [&] {
    runtime->arreter();
    runtime.reset();  // attend les fils de connexion
  });
  EXPECT_EQ(arret.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "arrêt bloqué";
  EXPECT_TRUE(lent.get());  // fermée par l'arrêt
}
