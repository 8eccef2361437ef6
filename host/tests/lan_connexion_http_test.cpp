// Une connexion servie sur prise réelle : le répondeur qui lève une exception donne une
// réponse 500 au lieu de terminer le processus, et la connexion suivante est servie.
#include <stdexcept>
#include <thread>

#include "connexion_http.hpp"
#include "lan_essai.hpp"

namespace {

// Accepte une connexion sur `ecoute` et la sert avec `repondre`.
std::thread servir_une(tolvex::plateforme::Prise& ecoute,
                       std::function<tolvex::lan::Reponse(const tolvex::lan::Requete&)> repondre) {
  // ecoute is captured by reference, so the listener must outlive the thread; the test joins each
  // thread before moving on.
  return std::thread([&ecoute, repondre = std::move(repondre)] {
    // An ASSERT failing inside this thread only leaves the lambda; the failure is still recorded
    // against the test.
    ASSERT_TRUE(tolvex::plateforme::attendre_connexion(ecoute, std::chrono::milliseconds(5000)));
    auto c = tolvex::plateforme::accepter(ecoute);
    ASSERT_TRUE(c.has_value());
    tolvex::lan::BudgetCorps budget(1 << 20, 1 << 20);
    // The predicate accepts every request, so each request reaches repondre.
    const tolvex::lan::ServiceConnexion service{[](const tolvex::lan::Requete&) { return true; }, repondre,
                                                &budget, tolvex::lan::delai_connexion, "127.0.0.1"};
    tolvex::lan::traiter_connexion(c->prise, service);
  });
}

}  // namespace

TEST(LanConnexion, ExceptionDuRepondeurDonne500) {
  // Port 0 lets the system choose the port, and port_local reads back the port it picked.
  auto ecoute = tolvex::plateforme::ouvrir_ecoute(0);
  ASSERT_TRUE(ecoute.has_value());
  const auto port = *tolvex::plateforme::port_local(*ecoute);
  struct Cas {
    std::string nom;
    std::function<tolvex::lan::Reponse(const tolvex::lan::Requete&)> repondre;
    int statut;
  };
  const Cas cas[] = {
      {"allocation impossible",
       [](const tolvex::lan::Requete&) -> tolvex::lan::Reponse { throw std::bad_alloc(); }, 500},
      {"exception quelconque", [](const tolvex::lan::Requete&) -> tolvex::lan::Reponse { throw 42; }, 500},
      {"répondeur ordinaire ensuite",
       [](const tolvex::lan::Requete& r) { return tolvex::lan::reponse_texte(200, r.corps); }, 200},
  };
  // All three cases are served one after another on the same listener; the last one echoes the
  // body "{}" with status 200, showing the server still works after the two throws.
  for (const auto& c : cas) {
    auto fil = servir_une(*ecoute, c.repondre);
    const auto r = essai::echanger(port, essai::requete("POST", "/api/wifi/login", "{}"));
    // The join comes before the checks, so the serving thread has finished with the connection.
    fil.join();
    ASSERT_TRUE(r.has_value()) << c.nom;
    EXPECT_EQ(r->statut, c.statut) << c.nom;
    if (c.statut == 500) {
      EXPECT_EQ(r->json()["erreur"], "Erreur interne du serveur.") << c.nom;
    }
  }
}
