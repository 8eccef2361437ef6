#include "plateforme/instance_linux.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "environnement_essai.hpp"

using tolvex::plateforme::IssueProfil;
using tolvex::plateforme::ProfilExclusif;
using namespace std::chrono_literals;

namespace {

IssueProfil issue(const std::filesystem::path& dossier, std::chrono::milliseconds delai = 300ms) {
  const auto profil = ProfilExclusif::prendre(dossier, delai);
  EXPECT_TRUE(profil.has_value()) << profil.error();
  return profil ? profil->issue() : IssueProfil::muette;
}

}  // namespace

// Le verrou suit le dossier : deux profils tournent côte à côte, un second lancement du même
// profil est relayé quand la première copie répond, annoncé muet sinon, libre après sa fin.
TEST(ProfilExclusif, UneSeuleCopieParProfil) {
  const essai::DossierTemporaire racine;
  const auto dossier = racine.chemin() / "com.tolvex.orsenne";
  std::optional<ProfilExclusif> premiere = ProfilExclusif::prendre(dossier, 300ms).value();
  ASSERT_EQ(premiere->issue(), IssueProfil::premiere);
  EXPECT_EQ(issue(racine.chemin() / "autre-profil"), IssueProfil::premiere);

  // Boucle de la fenêtre bloquée : la demande attend en file, personne ne répond.
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(issue(dossier), IssueProfil::muette);
  EXPECT_GE(std::chrono::steady_clock::now() - debut, 300ms);

  // La fenêtre répond : la copie suivante est relayée.
  const int ecoute = tolvex::plateforme::ecoute_copies_suivantes(*premiere);
  ASSERT_GE(ecoute, 0);
  std::atomic<bool> fin = false;
  int servies = 0;
  std::thread fenetre([&] {
    while (!fin) {
      if (const int demande = tolvex::plateforme::accepter_demande(ecoute); demande >= 0) {
        ++servies;
        tolvex::plateforme::repondre_demande(demande);
      }
      std::this_thread::sleep_for(5ms);
    }
  });
  EXPECT_EQ(issue(dossier, 5s), IssueProfil::relayee);
  fin = true;
  fenetre.join();
  // Au moins deux demandes : celles restées sans réponse plus haut (une ou deux selon le moment
  // où le délai échoit), puis celle-ci.
  EXPECT_GE(servies, 2);

  premiere.reset();
  EXPECT_EQ(issue(dossier), IssueProfil::premiere);
}
