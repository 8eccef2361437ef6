/*
 * Checks that FileCommandes runs submitted commands away from the submitting thread and hands back
 * their replies in submission order. A handler blocked on a shared future holds the queue until
 * the test releases it, an unknown command name produces an error reply, and the last reply's
 * callback fulfils a promise the test waits on.
 */
#include "file_commandes.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(FileCommandes, HorsDuFilAppelantDansLOrdreDArrivee) {
  std::promise<void> liberer;
  std::shared_future<void> feu = liberer.get_future().share();
  tolvex::TableCommandes table;
  table.enregistrer("lente", [feu](const tolvex::Json&) -> tolvex::ResultatCommande {
    feu.wait();
    return "lente";
  });
  table.enregistrer("rapide", [](const tolvex::Json&) -> tolvex::ResultatCommande { return "rapide"; });

  std::mutex verrou;
  std::vector<std::string> reponses;
  std::vector<std::thread::id> fils;
  std::promise<void> fini;
  {
    tolvex::FileCommandes file(table);
    auto noter = [&](bool dernier) {
      return [&, dernier](std::expected<std::string, std::string> r) {
        std::lock_guard garde(verrou);
        reponses.push_back(r ? *r : "erreur : " + r.error());
        fils.push_back(std::this_thread::get_id());
        if (dernier) fini.set_value();
      };
    };
    // Une commande lente ne bloque pas l'appelant (le fil de la fenêtre).
    file.soumettre(R"({"nom":"lente"})", noter(false));
    file.soumettre(R"({"nom":"inconnue"})", noter(false));
    file.soumettre(R"({"nom":"rapide"})", noter(true));
    {
      std::lock_guard garde(verrou);
      // The lente handler is still waiting on feu here, so no reply at all, not even the unknown
      // command's, may have come back yet.
      EXPECT_TRUE(reponses.empty());
    }
    liberer.set_value();
    ASSERT_EQ(fini.get_future().wait_for(5s), std::future_status::ready);
  }
  // Successful results arrive as serialised JSON, hence the quotes around lente and rapide, while
  // the unknown name's error text is passed through unchanged.
  EXPECT_EQ(reponses, (std::vector<std::string>{"\"lente\"", "erreur : Commande inconnue : « inconnue »",
                                                "\"rapide\""}));
  for (const auto id : fils) EXPECT_NE(id, std::this_thread::get_id());
}
