/*
 * Checks that executer_sur_fil runs its work on a thread other than the caller's, and that this
 * thread's measured stack is at least the 8 MiB requested.
 */
#include "plateforme/fil_pile.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "environnement_essai.hpp"

TEST(FilPile, LeTravailTourneSurUnFilALaPileDemandee) {
  constexpr std::size_t huit_mio = 8u * 1024 * 1024;
  std::size_t pile = 0;
  std::thread::id fil;
  const auto r = tolvex::plateforme::executer_sur_fil(huit_mio, [&] {
    pile = essai::taille_pile_du_fil();
    fil = std::this_thread::get_id();
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_GE(pile, huit_mio);
  EXPECT_NE(fil, std::this_thread::get_id());
}
